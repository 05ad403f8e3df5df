#!/usr/bin/env python3
"""The game's WebSocket peer as a loopback fake (Python standard library only).

Prints "PORT <echo> <silent> <tls>" as its first line and serves until stdin closes (<tls> is 0
unless started with CERT_FILE KEY_FILE as arguments):
- <echo> accepts the handshake (answering with the first protocol offered, if any) and echoes
  every text and binary message as one frame. Text commands:
    "bye"         answers with a close frame (status 1000) and closes
    "drop"        closes the TCP connection without a close frame
    "handshake?"  answers with a text frame: JSON of the request's path, protocols and origin
    "big:<n>"     answers with a text frame of n bytes "x"
    "endless"     answers with one text message whose 64 KiB fragments never end
    "flood"       answers with 64 KiB binary messages without pause
                  (both until the client closes or hangs up, or 1 GiB was sent)
    "closes?"     answers with a text frame: JSON list of the close statuses clients sent so far
- <silent> accepts connections and never answers the handshake.
- <tls> is <echo> behind TLS with the given certificate.
"""
import base64
import hashlib
import json
import socket
import ssl
import struct
import sys
import threading

GUID = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11"


def read_exact(conn, n):
    data = b""
    while len(data) < n:
        chunk = conn.recv(n - len(data))
        if not chunk:
            raise EOFError
        data += chunk
    return data


def read_frame(conn):
    b0, b1 = read_exact(conn, 2)
    opcode = b0 & 0x0F
    fin = bool(b0 & 0x80)
    length = b1 & 0x7F
    if length == 126:
        length = struct.unpack("!H", read_exact(conn, 2))[0]
    elif length == 127:
        length = struct.unpack("!Q", read_exact(conn, 8))[0]
    mask = read_exact(conn, 4) if b1 & 0x80 else b"\0\0\0\0"
    payload = bytearray(read_exact(conn, length))
    for i in range(length):
        payload[i] ^= mask[i % 4]
    return fin, opcode, bytes(payload)


def send_frame(conn, opcode, payload):
    header = bytes([0x80 | opcode])
    n = len(payload)
    if n < 126:
        header += bytes([n])
    elif n < 65536:
        header += bytes([126]) + struct.pack("!H", n)
    else:
        header += bytes([127]) + struct.pack("!Q", n)
    conn.sendall(header + payload)


def handshake(conn):
    request = b""
    while b"\r\n\r\n" not in request:
        chunk = conn.recv(4096)
        if not chunk:
            raise EOFError
        request += chunk
    lines = request.split(b"\r\n\r\n", 1)[0].decode("latin-1").split("\r\n")
    path = lines[0].split(" ")[1]
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    accept = base64.b64encode(
        hashlib.sha1((headers.get("sec-websocket-key", "") + GUID).encode()).digest()).decode()
    protocols = headers.get("sec-websocket-protocol", "")
    reply = ("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
             "Sec-WebSocket-Accept: %s\r\n" % accept)
    if protocols:
        reply += "Sec-WebSocket-Protocol: %s\r\n" % protocols.split(",")[0].strip()
    conn.sendall((reply + "\r\n").encode())
    return {"path": path, "protocols": protocols, "origin": headers.get("origin", "")}


CLOSES = []
FLOOD_CAP = 1 << 30


def flood(conn, lock, stop, fragments):
    """Sends 64 KiB frames until `stop` is set, the client hangs up or the cap is reached."""
    block = b"x" * 65536
    sent = 0
    try:
        while not stop.is_set() and sent < FLOOD_CAP:
            if fragments:
                frame = bytes([0x01 if sent == 0 else 0x00, 127]) + struct.pack("!Q", len(block)) + block
            else:
                frame = bytes([0x82, 127]) + struct.pack("!Q", len(block)) + block
            with lock:
                conn.sendall(frame)
            sent += len(block)
    except OSError:
        pass


def serve(conn):
    lock = threading.Lock()
    stop = threading.Event()
    try:
        info = handshake(conn)
        message, kind = b"", None
        while True:
            fin, opcode, payload = read_frame(conn)
            if opcode == 8:
                stop.set()
                if len(payload) >= 2:
                    CLOSES.append(struct.unpack("!H", payload[:2])[0])
                with lock:
                    send_frame(conn, 8, payload[:2])
                return
            if opcode == 9:
                send_frame(conn, 10, payload)
                continue
            if opcode in (1, 2):
                message, kind = payload, opcode
            elif opcode == 0:
                message += payload
            if not fin:
                continue
            if kind == 1 and message == b"bye":
                send_frame(conn, 8, struct.pack("!H", 1000))
                return
            if kind == 1 and message == b"drop":
                return
            if kind == 1 and message == b"handshake?":
                send_frame(conn, 1, json.dumps(info).encode())
            elif kind == 1 and message.startswith(b"big:"):
                send_frame(conn, 1, b"x" * int(message[4:]))
            elif kind == 1 and message in (b"endless", b"flood"):
                threading.Thread(target=flood, args=(conn, lock, stop, message == b"endless"),
                                 daemon=True).start()
            elif kind == 1 and message == b"closes?":
                send_frame(conn, 1, json.dumps(CLOSES).encode())
            else:
                send_frame(conn, kind, message)
    except (EOFError, OSError):
        pass
    finally:
        stop.set()
        with lock:
            conn.close()


def accept_loop(server, handler):
    while True:
        try:
            conn, _ = server.accept()
        except OSError:
            return
        threading.Thread(target=handler, args=(conn,), daemon=True).start()


def listener():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", 0))
    s.listen(64)
    return s


def serve_tls(context):
    def handler(conn):
        try:
            conn = context.wrap_socket(conn, server_side=True)
        except (ssl.SSLError, OSError):
            conn.close()  # a client that refused the certificate
            return
        serve(conn)
    return handler


def main():
    echo, silent = listener(), listener()
    held = []
    threading.Thread(target=accept_loop, args=(echo, serve), daemon=True).start()
    threading.Thread(target=accept_loop, args=(silent, held.append), daemon=True).start()
    tls_port = 0
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        secure = listener()
        tls_port = secure.getsockname()[1]
        threading.Thread(target=accept_loop, args=(secure, serve_tls(context)), daemon=True).start()
    print("PORT %d %d %d" % (echo.getsockname()[1], silent.getsockname()[1], tls_port), flush=True)
    sys.stdin.read()


if __name__ == "__main__":
    main()
