"""Sends one command to Zorvix's automation server and prints the answer: PORT TYPE [KEY VALUE]..."""
import json
import sys

import websocket

port, command, *arguments = sys.argv[1:]
server = websocket.create_connection(f"ws://127.0.0.1:{port}/UIAuto", timeout=90, http_no_proxy=["127.0.0.1"])
server.send("this is not a command")
server.send(json.dumps({"version": "1.0", "type": command, "values": dict(zip(arguments[::2], arguments[1::2]))}))
print(server.recv())
server.close()
