/*
 * Enabling resets the spawner, queues the fixed ball list in order, then spawns; disabling resets
 * the stars for the next run.
 */
#include "pieces/Stage0.h"

#include "pieces/Star.h"
#include "play/BallSpawner.h"

void Stage0::OnEnable() {
  if (!ballSpawner) return;
  ballSpawner->ResetSpawner();
  for (ColorType c : thisStageBall) ballSpawner->spawnBallColorTypeList.push_back(c);
  ballSpawner->SpawnBall();
}

void Stage0::OnDisable() { ResetStage(); }

void Stage0::ResetStage() {
  for (Star* s : starList)
    if (s) s->ResetStar();
}
