#pragma once

#include <span>

#include "reports/report_request.h"

// The history window's option of each report kind; its caption (the option's name in the
// window's language section, frmauxiliar_administrativo) names the report wherever one is chosen.
struct KindOption {
  const char* name;
  ReportKind kind;
};

std::span<const KindOption> kindOptions();
