#pragma once

#include <QString>

// How stations on the shop's network see this computer: what the server row proposes.
namespace this_computer {

// The first IPv4 address that is not a loopback one; 127.0.0.1 when there is none.
QString address();
// The computer's host name.
QString name();

}  // namespace this_computer
