// The data-request reader: a request and every parameter the operations read from it.
#include <cstddef>
#include <cstdint>

#include "station_link/data_requests/request_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kParameters[] = {"CodAcesso", "Cod", "Insert", "Update", "Delete", "LibDeb",
                                            "bloqid", "NomeP", "MNome", "MGrupo"};
  const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
  const auto request = data_request::Request::parse(text);
  // Text that does not parse as a request ends the run without reading any parameter.
  if (!request) return 0;
  for (const char* p : kParameters) {
    // Each parameter is read both raw and as text, and the text also goes through refusedCode.
    request->raw(p);
    data_request::refusedCode(request->text(p));
  }
  // The request's script is checked by refusal once, after all parameters.
  data_request::refusal(request->script);
  return 0;
}
