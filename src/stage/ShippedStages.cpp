// ShippedStages: the hand-written half; the table itself is generated (see the header).
#include "stage/ShippedStages.h"

std::vector<stageUserDataStruct> ShippedCatalogue() {
  std::vector<stageUserDataStruct> out;
  out.reserve(ShippedStages().size());
  for (const ShippedStage& s : ShippedStages()) out.push_back({std::string(s.text), -1});
  return out;
}
