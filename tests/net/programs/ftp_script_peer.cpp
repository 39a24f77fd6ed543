// The scripted FTP peer as a program, for test scripts in other languages.
//
// Usage: ftp_script_peer TABLE COMMAND-LOG
// TABLE is a text file of sections: "greeting", "unmatched" and "row PATTERN" (one row per use:
// a second "row" with the same pattern is its second use). Each is followed by its steps, one a
// line: "reply TEXT", "data TEXT", "passive", "accept", "close-data", "reset-data",
// "await-data-close", "pause MS", "drop". TEXT takes \r \n \t \\ and \xHH escapes. Received lines
// are appended to COMMAND-LOG. Prints "port=N" and "ready", then serves until stdin ends.
#include "net/support/FtpScriptPeer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string Unescape(const std::string& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\' || i + 1 == s.size()) {
            out += s[i];
            continue;
        }
        char c = s[++i];
        if (c == 'r')
            out += '\r';
        else if (c == 'n')
            out += '\n';
        else if (c == 't')
            out += '\t';
        else if (c == 'x' && i + 2 < s.size()) {
            out += (char)strtol(s.substr(i + 1, 2).c_str(), nullptr, 16);
            i += 2;
        } else
            out += c;
    }
    return out;
}

bool Load(const char* path, FtpConversation& table, FtpScriptActions& greeting, FtpScriptActions& unmatched)
{
    std::ifstream in(path);
    if (!in) return false;
    FtpScriptActions* current = nullptr;
    std::string line;
    bool greetingSet = false;
    while (std::getline(in, line)) {
        std::string word = line.substr(0, line.find(' '));
        std::string rest = line.size() > word.size() ? line.substr(word.size() + 1) : "";
        if (word == "greeting") {
            greeting.clear();
            greetingSet = true;
            current = &greeting;
        } else if (word == "unmatched") {
            unmatched.clear();
            current = &unmatched;
        } else if (word == "row") {
            FtpScriptRow* row = nullptr;
            for (FtpScriptRow& r : table)
                if (r.pattern == rest) row = &r;
            if (!row) {
                table.push_back({rest, {}});
                row = &table.back();
            }
            row->uses.emplace_back();
            current = &row->uses.back();
        } else if (!current) {
            if (!line.empty()) return false;
        } else if (word == "reply")
            current->push_back(Reply(Unescape(rest)));
        else if (word == "data")
            current->push_back(SendData(Unescape(rest)));
        else if (word == "passive")
            current->push_back(Passive());
        else if (word == "accept")
            current->push_back(AcceptData());
        else if (word == "close-data")
            current->push_back(CloseData());
        else if (word == "reset-data")
            current->push_back(ResetData());
        else if (word == "await-data-close")
            current->push_back(AwaitDataClose());
        else if (word == "pause")
            current->push_back(Pause(atoi(rest.c_str())));
        else if (word == "drop")
            current->push_back(Drop());
        else if (!line.empty())
            return false;
    }
    if (!greetingSet) greeting = {Reply("220 Script peer ready\r\n")};
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: ftp_script_peer TABLE COMMAND-LOG\n");
        return 2;
    }
    FtpConversation table;
    FtpScriptActions greeting, unmatched = {Reply("502 Not scripted\r\n")};
    if (!Load(argv[1], table, greeting, unmatched)) {
        fprintf(stderr, "ftp_script_peer: cannot read the table %s\n", argv[1]);
        return 2;
    }
    FtpScriptPeer peer(table, greeting, unmatched, argv[2]);
    if (peer.port() == 0) {
        fprintf(stderr, "ftp_script_peer: cannot listen\n");
        return 1;
    }
    printf("port=%u\nready\n", peer.port());
    fflush(stdout);
    std::string ignored;
    while (std::getline(std::cin, ignored)) {
    }
    return 0;
}
