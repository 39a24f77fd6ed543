/*
 * Drives the job side of a two-pipe protocol inside the test process, with the test playing the
 * parent. The fixture gives the job one end of each pipe; a test calls the job's operations and
 * then drains the outgoing pipe to compare raw bytes, or puts bytes into the incoming pipe to
 * request a stop or supply data. One stop byte stays in effect for the waits that follow it, so
 * tests that need the other wait results obtain them before writing it. The tests at the end look
 * jobs up by name in the registry kept by the job base class.
 */
#include "foundation/LProcessAsExe.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/TestThreadState.h"

namespace {

// The interface over two pipes: what it writes is read back from toParent, stop bytes go in
// through fromParent.
class AsExePipes : public ::testing::Test {
protected:
    int out[2] = {-1, -1}, in[2] = {-1, -1};
    FILE* output = nullptr;
    FILE* input = nullptr;
    void SetUp() override
    {
        ASSERT_EQ(0, pipe(out));
        ASSERT_EQ(0, pipe(in));
        // A test reads only after the job has written, in the same thread, so a record that did
        // not fit would block the write forever. The longest one is 3 + 65535 = 65538 bytes, just
        // over the usual 65536-byte capacity.
        fcntl(out[0], F_SETPIPE_SZ, 1 << 20);  // room for the longest record
        output = fdopen(out[1], "w");
        input = fdopen(in[0], "r");
        // Without stream buffers, written bytes are in the pipe at once, and input nobody has
        // asked for yet stays in the pipe, where a poll of the descriptor can see it.
        setvbuf(output, nullptr, _IONBF, 0);
        setvbuf(input, nullptr, _IONBF, 0);
    }
    void TearDown() override
    {
        // fclose also closes the descriptor under the stream, so out[1] and in[0] must not be
        // closed again here.
        if (output) fclose(output);
        if (input) fclose(input);
        close(out[0]);
        if (in[1] >= 0) close(in[1]);
    }
    // Everything written so far.
    std::vector<unsigned char> Written()
    {
        fflush(output);
        std::vector<unsigned char> bytes;
        unsigned char buffer[65536];
        for (;;) {
            // The write end is still open, so a read of the empty pipe would block instead of
            // reporting end of file. A poll with no waiting time ends the loop once the pipe is
            // drained.
            struct pollfd entry = {out[0], POLLIN, 0};
            if (poll(&entry, 1, 0) <= 0) break;
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) break;
            bytes.insert(bytes.end(), buffer, buffer + n);
        }
        return bytes;
    }
    // Builds the expected form of a text record: the kind byte, a two-byte length in the machine's
    // byte order, then the text without a terminator. On a little-endian machine "bad" with kind
    // 0x80 gives 80 03 00 62 61 64.
    static std::vector<unsigned char> TextRecord(unsigned char kind, const std::string& text)
    {
        std::vector<unsigned char> r = {kind, 0, 0};
        const uint16_t n = (uint16_t)text.size();
        memcpy(&r[1], &n, 2);
        r.insert(r.end(), text.begin(), text.end());
        return r;
    }
};

}  // namespace

TEST_F(AsExePipes, RecordsOfTheReportingOperations)
{
    LProcessAsExeInterface job(output, input);
    job.SetError("bad");
    job.SetStatus("zero", 0);
    job.SetStatus("one", 1);
    job.SetStatus("two", 2);
    job.SetStatus("three", 3);   // not written
    job.SetStatus("minus", -1);  // not written
    job.SetProgressIndeterminateOn();
    job.SetProgressIndeterminateOff();
    std::vector<unsigned char> expected;
    for (auto r : {TextRecord(0x80, "bad"), TextRecord(0x81, "zero"), TextRecord(0x82, "one"), TextRecord(0x83, "two")})
        expected.insert(expected.end(), r.begin(), r.end());
    expected.push_back(0x11);
    expected.push_back(0x12);
    EXPECT_EQ(expected, Written());
}

TEST_F(AsExePipes, LongErrorIsCutTo65535)
{
    LProcessAsExeInterface job(output, input);
    std::string text(70000, 'e');
    // Two markers fix the place of the cut: index 65534 is the last byte that fits a length of
    // 65535, and index 65535 is the first one dropped.
    text[65534] = 'L';
    text[65535] = 'X';
    job.SetError(text.c_str());
    std::vector<unsigned char> bytes = Written();
    ASSERT_EQ(3u + 65535u, bytes.size());
    uint16_t n = 0;
    memcpy(&n, &bytes[1], 2);
    EXPECT_EQ(0x80, bytes[0]);
    EXPECT_EQ(65535, n);
    EXPECT_EQ('L', bytes.back());
}

TEST_F(AsExePipes, ProgressIsRateLimitedUnlessComplete)
{
    LProcessAsExeInterface job(output, input);
    job.SetProgress(0.25);
    job.SetProgress(0.5);  // within 250 ms: dropped
    job.SetProgress(1.0);  // complete: always written
    const std::vector<unsigned char> bytes = Written();
    // A progress record is the byte 0x10 followed by the eight raw bytes of the double, so two
    // records make 18 bytes and the second starts at offset 9.
    ASSERT_EQ(18u, bytes.size());
    double a = 0, b = 0;
    EXPECT_EQ(0x10, bytes[0]);
    memcpy(&a, &bytes[1], 8);
    EXPECT_EQ(0x10, bytes[9]);
    memcpy(&b, &bytes[10], 8);
    EXPECT_EQ(0.25, a);
    EXPECT_EQ(1.0, b);
}

TEST_F(AsExePipes, KeepAliveAtMostOnceASecondAndStopByte)
{
    LProcessAsExeInterface job(output, input);
    EXPECT_FALSE(job.IsToStop());
    EXPECT_FALSE(job.IsToStop());
    // Two calls in quick succession leave a single 0x13, the keep-alive byte.
    EXPECT_EQ(std::vector<unsigned char>{0x13}, Written());
    ASSERT_EQ(1, write(in[1], "s", 1));
    EXPECT_TRUE(job.IsToStop());
}

TEST_F(AsExePipes, WaitResultTable)
{
    LProcessAsExeInterface job(output, input);
    LSignalObject raised, idle;
    raised.Signal();
    LSignalObjectGroup group, idleGroup;
    group.Add(raised);
    idleGroup.Add(idle);
    unsigned long long t0 = LMonotonicMilliseconds();
    // For a plain wait 0 means the time elapsed, while for a signal wait 0 means raised and 2
    // means time-out. In both, 1 means stop.
    EXPECT_EQ(0, job.ProcessWait(40));
    EXPECT_GE(LMonotonicMilliseconds() - t0, 40u);
    EXPECT_EQ(0, job.ProcessWaitSignal(raised, 1000));
    EXPECT_EQ(2, job.ProcessWaitSignal(idle, 0));
    t0 = LMonotonicMilliseconds();
    EXPECT_EQ(2, job.ProcessWaitSignal(idle, 40));
    EXPECT_GE(LMonotonicMilliseconds() - t0, 40u);
    EXPECT_EQ(0, job.ProcessWaitSignalObjectGroup(group, 1000));
    EXPECT_EQ(2, job.ProcessWaitSignalObjectGroup(idleGroup, 30));
    ASSERT_EQ(1, write(in[1], "s", 1));  // stop requested
    EXPECT_EQ(1, job.ProcessWait(1000));
    // The signal is still raised here, yet the result is 1 and not 0: a requested stop takes
    // precedence over a ready signal.
    EXPECT_EQ(1, job.ProcessWaitSignal(raised, 1000));
    EXPECT_EQ(1, job.ProcessWaitSignalObjectGroup(group, 1000));
}

TEST_F(AsExePipes, StopArrivingDuringAWaitEndsItWithinAStep)
{
    LProcessAsExeInterface job(output, input);
    const int writeEnd = in[1];
    const pid_t child = fork();
    if (child == 0) {
        // The two arguments are a process id and a thread id; for the main thread of a Linux
        // process they are the same number.
        TestWaitUntilAsleep(getppid(), getppid());  // the stop comes once the wait has begun
        // _exit skips the exit handlers and stream flushing that the child inherited from the test
        // program.
        _exit(write(writeEnd, "s", 1) == 1 ? 0 : 1);
    }
    LSignalObject idle;
    const unsigned long long t0 = LMonotonicMilliseconds();
    EXPECT_EQ(1, job.ProcessWaitSignal(idle, 5000));
    // The limit is far below the 5000 ms time-out, so an early return can come only from the stop
    // byte.
    EXPECT_LT(LMonotonicMilliseconds() - t0, 1000u);
    waitpid(child, nullptr, 0);
}

TEST_F(AsExePipes, ReadDataAndResultCodes)
{
    LProcessAsExeInterface job(output, input);
    ASSERT_EQ(4, write(in[1], "abcd", 4));
    char got[4] = {0};
    EXPECT_TRUE(job.ReadData(got, 4));
    EXPECT_EQ(0, memcmp(got, "abcd", 4));
    close(in[1]);
    // Tells TearDown that this end is closed already; the number could belong to another file by
    // then.
    in[1] = -1;
    EXPECT_FALSE(job.ReadData(got, 1));  // the parent has gone
    // Result 0 writes a 1 and then the data, result 2 writes a 0 and then the data, and result 1
    // writes a lone 2 and drops its data.
    job.SetResultCode(0, "ok", 2);
    job.SetResultCode(2, "no", 2);
    job.SetResultCode(1, "ignored", 7);
    EXPECT_EQ((std::vector<unsigned char>{1, 'o', 'k', 0, 'n', 'o', 2}), Written());
}

TEST(LProcessAsExeRunTest, UnknownJobGivesTwo)
{
    EXPECT_EQ(2, LProcessAsExeRun("no-such-job"));
    EXPECT_EQ(2, LProcessAsExeRun(nullptr));
}

TEST(LProcessAsExeRunTest, RegisteredJobsAreFoundByName)
{
    struct Job : LProcessAsExeBase {
        explicit Job(const char* n) : LProcessAsExeBase(n) {}
        LProcessResult Run(LProcessAsExeInterface&) override { return 0; }
    };
    {
        // Construction registers a job and destruction removes it, which is why these two live in
        // an inner block. Find returns the address of the object itself, so a found pointer is
        // good only as long as the job exists.
        Job a("alpha"), b("beta");
        EXPECT_EQ(&a, LProcessAsExeBase::Find("alpha"));
        EXPECT_EQ(&b, LProcessAsExeBase::Find("beta"));
        EXPECT_EQ(nullptr, LProcessAsExeBase::Find("gamma"));
    }
    EXPECT_EQ(nullptr, LProcessAsExeBase::Find("alpha"));  // unregistered with the object
}
