#pragma once
// Everything a game script needs to write coroutines.

#include "engine/tasks/FirstValue.h"
#include "engine/tasks/FrameWaits.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/tasks/WhenAll.h"
