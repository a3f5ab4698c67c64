#pragma once
// The subsystem that fills the file-handler stack when it starts and empties it when it stops.

#include "engine/Subsystem.h"

#include <memory>
#include <vector>

class DiskFileHandler;

namespace kestrix {

class FileHandlerSubsystem : public Subsystem {
public:
  FileHandlerSubsystem();
  void init() override;
  void exit() override;
};

}  // namespace kestrix

// The handler stack asked by openFile, last pushed first.
extern std::vector<std::unique_ptr<DiskFileHandler>> fileHandlers;

// "Filehandler Managment" at level 0x10; registered during static construction.
extern kestrix::FileHandlerSubsystem fileHandlerSubsystem;
