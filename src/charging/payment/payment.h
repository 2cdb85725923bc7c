#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "charging/payment/account.h"

struct CodeContext;

// The settling of a customer's account (frmefetuar_pagamento): the chosen debt groups with their
// discounts, older debts, code credit taken, change turned into credit; all of it in one
// transaction posted to the open cash register.
namespace payment {

struct GroupChoice {
  bool pay = false;
  bool discount = false;
  QString discountAmount;  // typed
  qint64 reason = 0;       // the reason's code in Descontos
};

struct PaymentInput {
  QString nome;
  GroupChoice sessions, products, printing;  // chktotal_pos_pago, chktotal_produtos, chkimpressao
  bool todayOnly = true;                     // opthoje; otherwise optdata with the two dates
  QString firstDate, lastDate;               // txtdata, txtdata2
  bool olderDebts = false;                   // chkdebito_pendente
  bool olderSessions = false;                // chkdebito_conexao
  bool olderProducts = false;                // chkdebito_produto
  bool payWithCredit = false;                // chkcredito
  bool changeToCredit = false;               // chkconverter_troco
  QString handedOver;                        // txtvalor_pago
};

// The amount the operator typed: blanks and an empty field read as 0; empty when the text is no
// amount or a negative one. The one place the payment reads typed money.
std::optional<double> typedAmount(const QString& text, const RegionalFormat& regional);

// What a payment settles and how it ends; the receipt is made of it.
struct Settlement {
  QString nome;
  double sessions = 0, products = 0, printing = 0, older = 0;  // what each part cost before discounts
  double sessionsDiscount = 0, productsDiscount = 0, printingDiscount = 0;
  QString sessionsReason, productsReason, printingReason;
  double total = 0;        // to pay, discounts taken off
  double creditUsed = 0;   // taken from the codes' credit
  double handedOver = 0;
  double change = 0;
  bool changeCredited = false;
  QString changeCode;
};

// The period the input names, or the message key that refuses it (MsgBox3 to MsgBox5).
std::optional<Period> periodOf(const PaymentInput& input, const QDate& today, const RegionalFormat& regional,
                               QString* refusal);

// What the input would settle, without the checks of the discounts: for the window's totals
// and change while the operator types. Empty when the period is invalid.
std::optional<Settlement> preview(const CodeContext& context, const PaymentInput& input);

// cmdconfirmar_Click: the checks with their messages, the question when one of the customer's
// codes runs now, then everything in one transaction and the cash sound. The settlement when
// done, empty when refused, declined or failed (nothing written then).
std::optional<Settlement> confirm(const CodeContext& context, const PaymentInput& input);

// The receipt of a settlement: the shop's header with the next number, the parts paid, the
// discounts, the total, the amount handed over and the change.
QStringList Gerar_Recibo(const CodeContext& context, const Settlement& settlement);

}  // namespace payment
