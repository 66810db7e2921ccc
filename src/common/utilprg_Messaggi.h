#pragma once
// The texts of the login to a database, each by its name (see
// platform/linguaggio/TestiMessaggi.h).
#include "platform/linguaggio/TestiMessaggi.h"

enum class MsgLogin {
  UtenteNonValido,
  PasswordNonValida,
};

inline constexpr messaggi::Voce<MsgLogin> kMsgLogin[] = {
    {.nome = MsgLogin::UtenteNonValido, .testo = "Utente o password non validi per SQL"},
    {.nome = MsgLogin::PasswordNonValida, .testo = "Password non valida per questo database"},
};
constexpr const auto& Tabella(MsgLogin) { return kMsgLogin; }
static_assert(messaggi::InOrdine(kMsgLogin));
