// data_file.h - the platform shim by which module code opens a data file of
// its own (KVX's kvx.dat). Only a regular file is opened, and opening never
// waits: a FIFO, a device or a folder of that name counts as no file, so it
// can neither hang the gauge (a FIFO without a writer, a terminal) nor feed
// it without end (/dev/zero). Module side only: the host never includes it.
#pragma once

#include <cstdio>

namespace gauge_platform {

// The file `name`, relative to the working directory, open for reading in
// binary mode when it is a regular file; null when it is missing, cannot be
// opened, or is anything else.
std::FILE* open_regular_file(const char* name);

} // namespace gauge_platform
