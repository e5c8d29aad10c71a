/*
 * Gathers the four live counts from the static counters of World and Physics, leaving the other
 * readings at their defaults.
 */
#include "engine/debugpanel/EngineStats.h"

#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {

EngineStats ReadEngineCounts() {
    EngineStats stats;
    stats.objects = World::ObjectCount();
    stats.components = World::ComponentCount();
    stats.bodies = Physics::BodyCount();
    stats.contacts = Physics::ContactCount();
    return stats;
}

}  // namespace engine
