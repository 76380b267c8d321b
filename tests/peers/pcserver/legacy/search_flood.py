#!/usr/bin/env python3
"""Answers to the older PCs' search that nobody asked for, as one host on the network forges them.

    search_flood.py FROM TO COUNT

sends, from the address FROM to TO's port 6881, one honest answer of a PC named "Honest PC" at FROM, then COUNT
forged ones, half naming FROM and half naming other hosts, and prints "sent" when done.

    search_flood.py --fakes FROM TO COUNT

sends COUNT answers, each of another PC named "Fake FROM N" at FROM, and nothing honest.
"""

import json
import socket
import sys


def answer(computer, name, ip):
    return json.dumps({"command": "searchResult", "deviceId": "any", "computerId": computer, "computerName": name,
                       "ip": ip, "ips": [ip], "port": "8017"}).encode()


def main(words):
    fakes = words[:1] == ["--fakes"]
    words = words[1:] if fakes else words
    sender, target, count = words[0], words[1], int(words[2])
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((sender, 0))
    if fakes:
        for n in range(count):
            sock.sendto(answer(f"fake-{sender}-{n}", f"Fake {sender} {n}", sender), (target, 6881))
        print("sent", flush=True)
        return 0
    sock.sendto(answer("honest", "Honest PC", sender), (target, 6881))
    for n in range(count):
        ip = sender if n % 2 else f"10.254.{n // 250 % 250}.{n % 250 + 1}"
        sock.sendto(answer(f"forged-{n}", f"Forged {n}", ip), (target, 6881))
    print("sent", flush=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
