#pragma once

#include <QString>

#include "sessions/session_control.h"

class Database;
class OperatorPrompt;
class SessionLink;

// cmdprimeiro_fila: the head of the waiting list is offered the first idle terminal and, once
// the operator confirms, released there under its code (a customer under the first code linked
// to it). The head leaves the queue when its station confirms the start (ListaEspera).
SessionControl::Outcome serveWaitingHead(Database& db, SessionLink& link, SessionControl& control, OperatorPrompt& prompt,
                                         const QString& service);
