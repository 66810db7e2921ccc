"""A local SMTP server for the e-mail tests (python3-aiosmtpd).

Two listeners on loopback: PORT plain, PORT+1 with STARTTLS (a self-signed
certificate made by smtp.sh). Both ask for a login: user "ddt", password
"ddt-posta"; any other is refused (535). Every message received is written
to the folder given, one .eml file each. A recipient whose name starts
with "sconosciuto" is refused as a mail server refuses a mailbox it does
not have (550 with its reason), so that the tests see the server's words.

Two recipients make a server that falls silent, for the tests of a mail
whose reply never comes: one whose name starts with "silenzio-rcpt" is
never answered (the mail stops before its message), and a message for one
whose name starts with "silenzio-fine" is taken whole and kept, as a
server that will deliver it, but its end is never answered. A message
for one whose name starts with "interrotto-fine" is kept too, and the
connection then dropped without an answer to its end.
"""
import asyncio
import os
import ssl
import sys
import time
import uuid

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

cartella, porta, cert, chiave = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4]


class Casella:
    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower().startswith("silenzio-rcpt"):
            await asyncio.sleep(3600)
        if address.lower().startswith("sconosciuto"):
            return "550 5.1.1 <%s>: Recipient address rejected: User unknown in local recipient table" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        nome = os.path.join(cartella, uuid.uuid4().hex)
        with open(nome + ".tmp", "wb") as f:
            f.write(b"X-Mittente: " + envelope.mail_from.encode() + b"\r\n")
            f.write(b"X-Destinatari: " + ",".join(envelope.rcpt_tos).encode() + b"\r\n")
            f.write(envelope.original_content)
        os.rename(nome + ".tmp", nome + ".eml")
        if any(a.lower().startswith("silenzio-fine") for a in envelope.rcpt_tos):
            await asyncio.sleep(3600)
        if any(a.lower().startswith("interrotto-fine") for a in envelope.rcpt_tos):
            server.transport.abort()
            await asyncio.sleep(3600)
        return "250 OK"


def accesso(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"ddt" and auth_data.password == b"ddt-posta"
    return AuthResult(success=ok, handled=False)


tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
tls.load_cert_chain(cert, chiave)
semplice = Controller(Casella(), hostname="127.0.0.1", port=porta, authenticator=accesso,
                      auth_required=True, auth_require_tls=False)
cifrato = Controller(Casella(), hostname="127.0.0.1", port=porta + 1, authenticator=accesso,
                     auth_required=True, auth_require_tls=True, tls_context=tls, require_starttls=True)
semplice.start()
cifrato.start()
try:
    while True:
        time.sleep(3600)
finally:
    semplice.stop()
    cifrato.stop()
