#include "engine/FileHandlerSubsystem.h"

#include "engine/DiskFileHandler.h"

// Defined in this order so that the stack exists before the subsystem registers.
std::vector<std::unique_ptr<DiskFileHandler>> fileHandlers;
kestrix::FileHandlerSubsystem fileHandlerSubsystem;

namespace kestrix {

FileHandlerSubsystem::FileHandlerSubsystem() : Subsystem("Filehandler Managment", 0x10) {}

void FileHandlerSubsystem::init() {
  fileHandlers.clear();
  fileHandlers.push_back(std::make_unique<DiskFileHandler>());
}

void FileHandlerSubsystem::exit() {
  fileHandlers.clear();
}

}  // namespace kestrix
