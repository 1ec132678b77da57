#!/usr/bin/python3
"""An SMTP server for the mail engine's tests, on an ephemeral port of 127.0.0.1.

Usage: smtp_peer.py RECORD_FILE [--auth-required] [--tls CERT KEY [--implicit]]
Prints the port on the first line of stdout, then serves until killed.
AUTH LOGIN accepts sales@example.com / s3cret only; RCPT TO bad@example.com is
refused with 550; with --auth-required MAIL FROM before AUTH is refused. With --tls the
server offers STARTTLS with that certificate, or with --implicit speaks TLS from
the first byte. Every EHLO/HELO name and every delivered message (envelope
and content) is appended to RECORD_FILE as one JSON line.
"""
import asyncio
import base64
import json
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

RECORD = sys.argv[1]
AUTH_REQUIRED = "--auth-required" in sys.argv[2:]
IMPLICIT = "--implicit" in sys.argv[2:]
TLS = None
if "--tls" in sys.argv[2:]:
    at = sys.argv.index("--tls")
    TLS = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    TLS.load_cert_chain(sys.argv[at + 1], sys.argv[at + 2])


def record(entry):
    with open(RECORD, "a", encoding="utf-8") as f:
        f.write(json.dumps(entry) + "\n")
        f.flush()


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = (isinstance(auth_data, LoginPassword)
          and auth_data.login == b"sales@example.com" and auth_data.password == b"s3cret")
    return AuthResult(success=ok, handled=False)


class Handler:
    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        record({"ehlo": hostname})
        session.host_name = hostname
        return responses

    async def handle_HELO(self, server, session, envelope, hostname):
        record({"helo": hostname})
        session.host_name = hostname
        return "250 {}".format(server.hostname)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() == "bad@example.com":
            return "550 5.1.1 no such user"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        record({"from": envelope.mail_from, "rcpt": envelope.rcpt_tos,
                "data": base64.b64encode(envelope.original_content).decode()})
        return "250 OK"


async def main():
    loop = asyncio.get_running_loop()
    handler = Handler()
    starttls = TLS if TLS is not None and not IMPLICIT else None
    server = await loop.create_server(
        lambda: SMTP(handler, hostname="peer.test", authenticator=authenticator,
                     auth_require_tls=False, auth_required=AUTH_REQUIRED, decode_data=False,
                     tls_context=starttls),
        "127.0.0.1", 0, ssl=TLS if IMPLICIT else None)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()


if __name__ == "__main__":
    asyncio.run(main())
