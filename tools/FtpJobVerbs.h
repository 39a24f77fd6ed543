// The verbs of ftpjob. Each takes the arguments after its own name and returns the exit status:
// 0 done, 1 stopped, 2 failed (errors are written to standard error).
#pragma once

int FtpJobParseListing(int argc, char** argv);

// The remote verbs also take the connection options that came before the verb name
// (FtpJobConnection.h): optionCount entries at options.
int FtpJobList(int optionCount, char** options, int argc, char** argv);
int FtpJobDeleteTree(int optionCount, char** options, int argc, char** argv);
// get REMOTE-FILE LOCAL-PATH and put LOCAL-PATH REMOTE-FILE (FtpJobTransfer.cpp).
int FtpJobGet(int optionCount, char** options, int argc, char** argv);
int FtpJobPut(int optionCount, char** options, int argc, char** argv);
