// ftpjob parse-listing [--mlsd]: listing lines from standard input, entry lines to standard
// output. Lines that are not understood and entries whose names cannot be used are reported on
// standard error with their line numbers, and make the exit status 2; "." and ".." (and the
// cdir and pdir entries of MLSD) are left out without a word.
#include "FtpJobOutput.h"
#include "FtpJobVerbs.h"

#include "foundation/LDateTime.h"
#include "net/LFTPListInfoParser.h"
#include "net/LFtpListingReader.h"
#include "net/LFtpMLSDFacts.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Totals over the whole input, shared by both line handlers; either one above zero makes the exit
// status 2.
struct Counts {
    size_t rejected = 0;
    size_t unusable = 0;
};

void Report(size_t lineNumber, const char* what, const char* line, size_t length)
{
    char shown[400];
    LFtpListingLineForLog(shown, sizeof shown, line, length);
    fprintf(stderr, "ftpjob: line %zu: %s: %s\n", lineNumber, what, shown);
}

// These names are left out without a report or a count, so they do not affect the exit status.
bool IsDotName(uint8_t problem)
{
    return problem == kLFTPNameDot || problem == kLFTPNameDotDot;
}

// Handles one LIST line: it is skipped, counted and reported, or printed. A bad line does not end
// the run; the caller goes on to the next.
void ListLine(LFtpListingReader& reader, size_t lineNumber, const char* line, size_t length, Counts& counts)
{
    LFTPListInfoParser::FTPNativeFileInfo info;
    const LFtpListingReader::LineResult result = reader.ParseLine(line, length, info);
    if (result == LFtpListingReader::kSkipped)
        return;
    if (result == LFtpListingReader::kRejected) {
        ++counts.rejected;
        Report(lineNumber, "not understood", line, length);
        return;
    }
    if (!info.IsNameSafe()) {
        if (!IsDotName(info.nameProblem)) {
            ++counts.unusable;
            Report(lineNumber, LFtpNameProblemText(info.nameProblem), line, length);
        }
        return;
    }
    // Stays 0, the output's mark for an unknown time, when the line has no date. Seconds are
    // passed as 0 because the parsed date is used only down to the minute.
    time_t modified = 0;
    const LFTPListInfoParser::FTPNativeFileDate& d = info.LastModified;
    if (d.hasDate)
        LDateTime::SetDateTime(modified, d.year, d.month, d.day, d.hour, d.minute, 0);
    const char kind = info.isLink ? 'l' : (info.isDir ? 'd' : 'f');
    FtpJobPrintEntry(stdout, kind, (int64_t)info.size, modified, info.permissions, info.owner, info.group, info.name);
}

void MlsdLine(size_t lineNumber, const char* line, size_t length, Counts& counts)
{
    // Spaces and control bytes, all 32 or below, count as blank. The unsigned cast keeps bytes
    // above 127, as in UTF-8 names, from turning negative and passing for blank.
    bool blank = true;
    for (size_t i = 0; i < length; ++i)
        if ((unsigned char)line[i] > 32)
            blank = false;
    if (blank)
        return;
    LFtpMLSDFacts facts;
    // In MLSD a space separates the facts from the name, so a line without one is rejected before
    // the parser sees it.
    if (!memchr(line, ' ', length) || !LFtpParseMLSDLine(line, length, facts)) {
        ++counts.rejected;
        Report(lineNumber, "not an MLSD line", line, length);
        return;
    }
    // Dropped before the name check, so whatever name the server gives these entries is never
    // reported as unusable.
    if (facts.type == kLFTPMLSDTypeCurrentDir || facts.type == kLFTPMLSDTypeParentDir)
        return;
    if (facts.nameProblem != kLFTPNameOk) {
        if (!IsDotName(facts.nameProblem)) {
            ++counts.unusable;
            Report(lineNumber, LFtpNameProblemText(facts.nameProblem), line, length);
        }
        return;
    }
    const char kind = facts.isLink ? 'l' : (facts.isDir ? 'd' : 'f');
    // A missing size or time becomes the output's unknown value, -1 or 0. Owner and group are
    // always "-" here.
    FtpJobPrintEntry(stdout, kind, facts.hasSize ? (int64_t)facts.size : -1, facts.hasModified ? facts.modified : 0,
                     facts.permissions, "-", "-", facts.name);
}

}  // namespace

int FtpJobParseListing(int argc, char** argv)
{
    bool mlsd = false;
    for (int i = 0; i < argc; ++i) {
        if (strcmp(argv[i], "--mlsd") == 0) {
            mlsd = true;
        } else {
            fprintf(stderr, "ftpjob parse-listing: unknown argument \"%s\"\nusage: ftpjob parse-listing [--mlsd]\n",
                    argv[i]);
            return 2;
        }
    }
    LFtpListingReader reader(false);
    Counts counts;
    char* line = nullptr;
    size_t capacity = 0;
    size_t lineNumber = 0;
    ssize_t got;
    // getline reuses and grows the one buffer, which is freed once after the loop. It returns -1
    // both at the end of input and on an error, so ferror has to tell them apart afterwards.
    while ((got = getline(&line, &capacity, stdin)) >= 0) {
        size_t length = (size_t)got;
        ++lineNumber;
        // Strips the whole run of line ends: "ab\r\n" arrives with length 4 and is handled with
        // length 2.
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            --length;
        if (mlsd)
            MlsdLine(lineNumber, line, length, counts);
        else
            ListLine(reader, lineNumber, line, length, counts);
    }
    const bool readFailed = ferror(stdin) != 0;
    free(line);
    if (fflush(stdout) != 0 || ferror(stdout)) {
        fprintf(stderr, "ftpjob parse-listing: cannot write the entries\n");
        return 2;
    }
    if (readFailed) {
        fprintf(stderr, "ftpjob parse-listing: cannot read standard input\n");
        return 2;
    }
    // The usable entries have already been printed by now; status 2 tells the caller that the
    // output is incomplete.
    if (counts.rejected || counts.unusable) {
        fprintf(stderr, "ftpjob parse-listing: %zu line(s) not understood, %zu entr%s with unusable names left out\n",
                counts.rejected, counts.unusable, counts.unusable == 1 ? "y" : "ies");
        return 2;
    }
    return 0;
}
