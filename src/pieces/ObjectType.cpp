// ObjectType: data only; the marker has no behaviour of its own.
#include "pieces/ObjectType.h"
