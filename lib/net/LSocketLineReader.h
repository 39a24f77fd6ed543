// The line reader behind every ProcessRecvLineToWriter: reads chunks of at most 48 bytes up
// to "\n" through read(buffer, size, got, closed) (0 done, 1 stopped, 2 failed; closed: the
// failure was the peer's orderly close) and appends the line to a writer.
#pragma once

#include "foundation/LFixedLengthStringWriterTemplate.h"
#include "foundation/LStringLongTemplate.h"

#include <cstddef>

inline void LSocketTerminateWriter(LFixedLengthStringWriterTemplate<char>& writer) { writer.Terminate(); }
inline void LSocketTerminateWriter(LStringLongTemplateWriter<char>& writer)
{
    if (writer.string->data)
        writer.string->data[writer.string->length] = 0;
}

template <class Writer, class Read>
int LSocketReadLine(Writer& writer, Read read)
{
    enum { kChunk = 48 };
    char chunk[kChunk];
    bool first = true;
    bool pendingCR = false;  // a CR that ended the previous chunk: line end or text, not yet known
    for (;;) {
        size_t got = 0;
        bool closed = false;
        int r = read(chunk, (size_t)kChunk, got, closed);
        if (r == 1) {
            LSocketTerminateWriter(writer);
            return 1;
        }
        if (r != 0) {
            LSocketTerminateWriter(writer);
            // Only the peer's orderly close ends a last line without a line end.
            return (!first && closed) ? 0 : 2;
        }
        first = false;
        size_t n = got;
        bool ended = n > 0 && chunk[n - 1] == '\n';
        if (ended) {
            --n;
            if (n > 0 && chunk[n - 1] == '\r')
                --n;
            else if (n == 0 && pendingCR)
                pendingCR = false;  // CR LF split across two chunks
        }
        if (pendingCR) {
            writer.Write('\r');
            pendingCR = false;
        }
        if (!ended && n > 0 && chunk[n - 1] == '\r') {
            --n;
            pendingCR = true;
        }
        for (size_t i = 0; i < n; ++i)
            writer.Write(chunk[i]);
        if (ended) {
            LSocketTerminateWriter(writer);
            return 0;
        }
    }
}
