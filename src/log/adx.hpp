// Logs in ADX, the XML form of the ADIF exchange format: recognition by
// content, and a streaming reader over expat that hands every field of a
// record to the ADIF reader, so that each is taken as in an ADI file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "log/adif.hpp"

namespace morvak {

// True when the start of a file is an ADX document: after a byte order mark
// and white space, an XML declaration or comments, then the element <ADX>.
bool isAdxStart(std::string_view head);

// Where an ADX document stops being well-formed XML.
struct AdxError {
  unsigned long line = 0;  // the line of the error, from 1; 0 when there was none
  std::string what;        // expat's description
};

// Reads an ADX log as adif_readLog reads an ADI one: `head`, then f (null
// after a head that holds all), every RECORD of RECORDS to the ADIF reader
// with its fields by their element names (APP and USERDEF fields as
// skipped ones). At a point where the document is malformed the read stops
// and `error` tells the line; the QSOs before it have been handed on. False
// when the file gave a read error.
bool adx_readLog(std::FILE* f, bool band, AdifQsoHandler onQso, void* ctx, AdifStats* stats,
                 std::string_view head, AdifLeftOutHandler onLeftOut, AdxError* error = nullptr);

}  // namespace morvak
