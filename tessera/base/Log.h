#pragma once
// The engine log: "Tessera: " and the printf-formatted message (cut to 16383 characters) on the
// standard output. A message that is not a fixed text goes through "%s".
namespace tessera {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tessera
