// A stop signal does not break the calls it interrupts: they restart on every thread.

#include "platform/StopSignals.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <thread>

namespace {

TEST(StopSignalsTest, ACallBlockedOnAnotherThreadRestartsAfterAStopSignal) {
  installStopHandlers();
  for (const int signal : {SIGINT, SIGTERM}) {
    struct sigaction handler {};
    ASSERT_EQ(sigaction(signal, nullptr, &handler), 0);
    EXPECT_NE(handler.sa_handler, SIG_DFL);
    EXPECT_NE(handler.sa_flags & SA_RESTART, 0);
  }

  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  ssize_t got = 0;
  char byte = 0;
  int readError = 0;
  std::thread reader([&] {
    got = read(pipeEnds[0], &byte, 1);
    readError = errno;
  });
  // Long enough for the reader to block in its read: a signal before it is no test, not a fault.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  pthread_kill(reader.native_handle(), SIGTERM);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const char sent = 'x';
  ASSERT_EQ(write(pipeEnds[1], &sent, 1), 1);
  reader.join();
  EXPECT_EQ(got, 1) << "the read failed: errno " << readError;
  EXPECT_EQ(byte, 'x');
  EXPECT_EQ(takeStopSignal(), SIGTERM);
  stopSignalAnswered();
  close(pipeEnds[0]);
  close(pipeEnds[1]);
}

}  // namespace
