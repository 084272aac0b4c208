#!/usr/bin/env python3
"""A small reference service for the hosted leaderboard the game reads (docs/leaderboard.md).

Entries (name, score, seconds) are kept in an SQLite file; the service answers
GET /leaderboard with them as JSON, best score first. It is what the game's leaderboard client
is tested against, and a starting point for running a board of one's own. Python's standard
library only.

    server.py serve --db board.sqlite [--host 127.0.0.1] [--port 8080] [--test-routes]
    server.py add --db board.sqlite NAME SCORE SECONDS
    server.py list --db board.sqlite

`serve` prints one line, "listening on http://HOST:PORT/leaderboard", once it accepts
connections (with --port 0 the system picks a free port: read it from that line).

--test-routes adds the replies a client must survive, for tests only:
    /test/status/CODE          an empty reply with that HTTP status
    /test/slow?seconds=S       the board, after S seconds
    /test/huge?bytes=N         a well-formed board of about N bytes
    /test/malformed            a reply cut off in the middle of its JSON
"""
import argparse
import json
import sqlite3
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse

MAX_NAME = 64          # what the service stores; the game shows fewer characters
MAX_LIMIT = 1000
DEFAULT_LIMIT = 100
INT32 = (-2 ** 31, 2 ** 31 - 1)


def connect(path):
    db = sqlite3.connect(path, check_same_thread=False)
    db.execute("CREATE TABLE IF NOT EXISTS entries (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
               "score INTEGER NOT NULL, seconds INTEGER NOT NULL)")
    db.commit()
    return db


def add_entry(db, name, score, seconds):
    if not name or len(name) > MAX_NAME:
        raise ValueError("a name is 1 to %d characters" % MAX_NAME)
    for what, v in (("score", score), ("seconds", seconds)):
        if not INT32[0] <= v <= INT32[1]:
            raise ValueError("%s is a 32-bit whole number" % what)
    db.execute("INSERT INTO entries (name, score, seconds) VALUES (?, ?, ?)", (name, score, seconds))
    db.commit()


def board(db, limit):
    rows = db.execute("SELECT name, score, seconds FROM entries ORDER BY score DESC, id ASC LIMIT ?",
                      (limit,)).fetchall()
    return {"entries": [{"name": n, "score": s, "seconds": t} for n, s, t in rows]}


class Handler(BaseHTTPRequestHandler):
    server_version = "citydrive-leaderboard/1"

    def log_message(self, fmt, *args):  # quiet: tests read stdout for the port only
        pass

    def reply(self, status, body=b"", content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if body:
            try:
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass  # the client gave up (a cap or a timeout): nothing to do

    def do_GET(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        try:
            if url.path == "/leaderboard":
                limit = int(query.get("limit", [DEFAULT_LIMIT])[0])
                limit = max(0, min(MAX_LIMIT, limit))
                with self.server.lock:
                    data = board(self.server.db, limit)
                return self.reply(200, json.dumps(data).encode("utf-8"))
            if self.server.test_routes:
                return self.test_route(url.path, query)
            return self.reply(404, b'{"error": "not found"}')
        except ValueError:
            return self.reply(400, b'{"error": "bad request"}')

    def test_route(self, path, query):
        if path.startswith("/test/status/"):
            return self.reply(int(path.rsplit("/", 1)[1]))
        if path == "/test/slow":
            time.sleep(float(query.get("seconds", ["5"])[0]))
            with self.server.lock:
                data = board(self.server.db, DEFAULT_LIMIT)
            return self.reply(200, json.dumps(data).encode("utf-8"))
        if path == "/test/huge":
            size = int(query.get("bytes", ["10000000"])[0])
            entry = json.dumps({"name": "Z9999999", "score": 1, "seconds": 1})
            count = max(1, size // (len(entry) + 2))
            return self.reply(200, ('{"entries": [' + ", ".join([entry] * count) + "]}").encode("utf-8"))
        if path == "/test/malformed":
            return self.reply(200, b'{"entries": [{"name": "A1", "score": 3, "sec')
        return self.reply(404, b'{"error": "not found"}')


def serve(args):
    server = ThreadingHTTPServer((args.host, args.port), Handler)
    server.daemon_threads = True
    server.db = connect(args.db)
    server.lock = threading.Lock()
    server.test_routes = args.test_routes
    host, port = server.server_address[:2]
    print("listening on http://%s:%d/leaderboard" % (host, port), flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()


def main(argv):
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    sub = p.add_subparsers(dest="command", required=True)
    s = sub.add_parser("serve", help="answer GET /leaderboard")
    s.add_argument("--db", required=True)
    s.add_argument("--host", default="127.0.0.1")
    s.add_argument("--port", type=int, default=8080)
    s.add_argument("--test-routes", action="store_true")
    a = sub.add_parser("add", help="add an entry")
    a.add_argument("--db", required=True)
    a.add_argument("name")
    a.add_argument("score", type=int)
    a.add_argument("seconds", type=int)
    ls = sub.add_parser("list", help="print the board as the service sends it")
    ls.add_argument("--db", required=True)
    args = p.parse_args(argv)
    if args.command == "serve":
        serve(args)
    elif args.command == "add":
        try:
            add_entry(connect(args.db), args.name, args.score, args.seconds)
        except ValueError as e:
            print("error: %s" % e, file=sys.stderr)
            return 2
    else:
        print(json.dumps(board(connect(args.db), MAX_LIMIT), indent=1))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
