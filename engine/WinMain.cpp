// The process entry: runs the program's main body and ends with its exit status.

#include "engine/FileHandlerSubsystem.h"
#include "platform/HeapPolicy.h"
#include "platform/WicImaging.h"
#include "production/DemoMain.h"

// Subsystems register themselves during static construction; naming each one here keeps its
// unit in the program even when nothing else refers to it.
[[maybe_unused]] __attribute__((used)) static kestrix::Subsystem* const programSubsystems[] = {
    &fileHandlerSubsystem};

int main() {
  setHeapPolicy();
  // The image decoder needs COM started on this thread.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  return demoMain();
}
