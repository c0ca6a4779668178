/*
 * On Awake, hands its own object to the world's DontDestroyOnLoad.
 */
#include "startup/DonDestroyObj.h"

#include "platform/engine/World.h"

void DonDestroyObj::Awake() { world().DontDestroyOnLoad(&gameObject()); }
