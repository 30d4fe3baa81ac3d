// Text files as the programs read and write them, in one include: why a file
// failed and the messages about it (file_failure), paths and links
// (file_paths), reading (text_reader), writing (text_writer), atomic saves
// (atomic_file) and the clearing of what killed saves left (save_files).
// No Qt.
#pragma once

#include "common/atomic_file.h"
#include "common/file_failure.h"
#include "common/file_paths.h"
#include "common/save_files.h"
#include "common/text_reader.h"
#include "common/text_writer.h"
