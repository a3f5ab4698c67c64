#pragma once
// The invented crews greeted in the closing scroll.

#include <string>
#include <vector>

namespace texgen {

const std::vector<std::string>& greetingNames();

}  // namespace texgen
