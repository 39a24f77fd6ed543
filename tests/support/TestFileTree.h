// File helpers for tests: a whole file read and written, a temporary folder, a tree removed
// without a shell and without following links, and a tree's content as one comparable map.
#pragma once

#include <map>
#include <string>

// Relative path -> content; a folder's content is "/". Only regular files and folders appear.
typedef std::map<std::string, std::string> TestTree;

// The file's bytes; "" when it cannot be read.
std::string TestReadFile(const std::string& path);

// Replaces the file's bytes (created 0666 less the umask); false when it cannot be written.
bool TestWriteFile(const std::string& path, const std::string& data);

// The files of a folder one after the other, in name order: those whose names end in suffix
// (any when empty) and do not start with '.'.
std::string TestReadFolderFiles(const std::string& folder, const std::string& suffix = "");

// Writes all of data to fd, through short writes and interruptions; false when it could not.
bool TestWriteAll(int fd, const std::string& data);

// Every regular file and folder below root; links are not followed (root itself may be one).
TestTree TestContentTree(const std::string& root);

// A fresh folder /tmp/PREFIX-XXXXXX (mode 0700); "" when none could be made.
std::string TestMakeTempFolder(const std::string& prefix);

// Removes path and, when it is a folder, everything in it, taken-away permissions included.
// A link is removed, never its target. True when nothing is left.
bool TestRemoveTree(const std::string& path);

// Whether anything (a dangling link too) is at path.
bool TestPathExists(const std::string& path);
