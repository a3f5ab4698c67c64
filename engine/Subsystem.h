#pragma once
// Engine services started and stopped by one global level. Each registers itself in a list
// (newest first) with its level; raising the global level starts every subsystem whose level is
// passed, lowering it stops them while the level still equals theirs.

#include <cstdint>
#include <string>

namespace kestrix {

class Subsystem {
public:
  // Registers at once. A subsystem that may be constructed after start-up should use the
  // default constructor and register from its own constructor, so that its own init is started.
  Subsystem(const char* name, std::int32_t level);
  // Does not unlink: registered subsystems live until process exit.
  virtual ~Subsystem() = default;
  Subsystem(const Subsystem&) = delete;
  Subsystem& operator=(const Subsystem&) = delete;

  virtual void init();
  virtual void exit();

  // Once only (while the name is empty): links this subsystem in at the head of the list, and
  // starts it at once ("Init %02x: %s") when the global level has already reached its level.
  void registerSelf(const char* name, std::int32_t level);

  // Moves the global level to target one step at a time, starting or stopping subsystems.
  static void setGlobalLevel(std::int32_t target);

  std::string name;
  std::int32_t level = 0;
  Subsystem* next = nullptr;

protected:
  Subsystem() = default;
};

// Head of the registry, newest registration first; and the current global level. Both are
// constant-initialised, so registration from any static constructor finds them ready.
extern Subsystem* subsystemList;
extern std::int32_t subsystemLevel;

}  // namespace kestrix
