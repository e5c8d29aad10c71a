#include "game/ball/Coin.h"

#include "engine/scene/GameObject.h"
#include "game/ball/CoinManager.h"
#include "game/kit/PoolManager.h"

namespace Scripts::Player {

void Coin::Get() {
    // A coin already back in the pool is not collected twice.
    if (!gameObject().ActiveInHierarchy())
        return;
    CoinManager::Instance().PlayCoinEffect(transform().Position(), 1);
    VelmoraKit::Common::PoolManager::RePool(this);
}

void Coin::OnTriggerEnter(engine::Component&) {
    Get();
}

}  // namespace Scripts::Player
