/*
 * Moves services up and down through one global level: registerSelf pushes onto the shared list,
 * and setGlobalLevel scans that list once per level step, so services of equal level both start
 * and stop newest first.
 */
#include "engine/Subsystem.h"

#include "engine/Log.h"

namespace kestrix {

constinit Subsystem* subsystemList = nullptr;
constinit std::int32_t subsystemLevel = 0;

Subsystem::Subsystem(const char* newName, std::int32_t newLevel) {
  registerSelf(newName, newLevel);
}

void Subsystem::init() {}

void Subsystem::exit() {}

void Subsystem::registerSelf(const char* newName, std::int32_t newLevel) {
  if (!name.empty()) return;
  name = newName;
  level = newLevel;
  next = subsystemList;
  subsystemList = this;
  if (subsystemLevel >= level) {
    logLine("Init %02x: %s", level, name.c_str());
    init();
  }
}

void Subsystem::setGlobalLevel(std::int32_t target) {
  while (subsystemLevel < target) {
    // Raised before the scan, so going from 0 to 2 starts level 1, then level 2.
    ++subsystemLevel;
    for (Subsystem* subsystem = subsystemList; subsystem; subsystem = subsystem->next) {
      if (subsystem->level == subsystemLevel) {
        logLine("init %02x: %s", subsystem->level, subsystem->name.c_str());
        subsystem->init();
      }
    }
  }
  while (subsystemLevel > target) {
    for (Subsystem* subsystem = subsystemList; subsystem; subsystem = subsystem->next) {
      if (subsystem->level == subsystemLevel) {
        logLine("exit %02x: %s", subsystem->level, subsystem->name.c_str());
        subsystem->exit();
      }
    }
    // Lowered after the scan, so going from 2 to 0 stops level 2, then level 1.
    --subsystemLevel;
  }
}

}  // namespace kestrix
