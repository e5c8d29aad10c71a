#include "game/rewards/Coin.h"

#include "engine/scene/GameObject.h"
#include "game/kit/PoolManager.h"
#include "game/rewards/CoinManager.h"

namespace Scripts::Player {

void Coin::Get() {
    // A coin already back in the pool is not collected twice.
    if (!gameObject().ActiveInHierarchy())
        return;
    if (CoinManager* coins = CoinManager::Instance())
        coins->PlayCoinEffect(transform().Position(), 1);
    VelmoraKit::Common::PoolManager::RePool(this);
}

void Coin::OnTriggerEnter(engine::Component&) {
    Get();
}

}  // namespace Scripts::Player
