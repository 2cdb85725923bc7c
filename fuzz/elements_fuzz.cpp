// The element reader over any chunk: the first byte picks a tag the dispatcher reads. The index
// of the chunk must answer as the search of the chunk itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "station_link/wire/elements.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kTags[] = {"reqspd", "Cod", "msg", "inftarifa", "Serv_T", "conteudo_arq", "p", "HTerminal"};
  if (size == 0) return 0;
  const QByteArray chunk(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
  const QByteArray tag = kTags[data[0] % (sizeof(kTags) / sizeof(*kTags))];
  if (const auto v = wire::element(chunk, tag)) {
    wire::trimmed(*v);
    wire::nonBlank(*v);
    wire::hasControl(*v);
    if (const auto inner = wire::element(*v, "Serv_T")) wire::trimmed(*inner);
  }
  const wire::ElementIndex index(chunk);
  if (index.element(tag) != wire::element(chunk, tag) || index.hasPair(tag) != wire::hasPair(chunk, tag)) std::abort();
  return 0;
}
