#!/usr/bin/env python3
"""A long, lossy link between two network namespaces, for tests and benchmarks.

Two fresh network namespaces, each with one TUN device, are joined by this process: every packet
read from one device is written into the other after a one-way delay, unless it is lost at random
or finds the drop-tail queue in front of the rate limit full. The namespaces exist only through
this process's descriptors, so they, their devices and their sockets go when it ends, however it
ends. It ends when its standard input closes or on SIGTERM.

Once up it prints one line:
    ready <pid> <client namespace fd> <server namespace fd> <client address> <server address>
and another process reaches a namespace through /proc/<pid>/fd/<fd> (setns, nsenter --net=).
A line "stats" on standard input is answered with one JSON line of counters.
"""

import argparse
import collections
import ctypes
import fcntl
import json
import os
import random
import select
import signal
import struct
import subprocess
import sys
import time

CLONE_NEWNET = 0x40000000
TUNSETIFF = 0x400454CA
IFF_TUN = 0x0001
IFF_NO_PI = 0x1000
CLIENT_ADDRESS = "10.200.0.1"
SERVER_ADDRESS = "10.200.0.2"
MTU = 1500

libc = ctypes.CDLL(None, use_errno=True)


def check(result, what):
    if result != 0:
        error = ctypes.get_errno()
        raise OSError(error, f"{what}: {os.strerror(error)}")


def make_side(home_fd, device, address):
    """A new namespace holding one TUN device with `address`; answers (namespace fd, tun fd)."""
    check(libc.unshare(CLONE_NEWNET), "unshare")
    namespace = os.open("/proc/self/ns/net", os.O_RDONLY)
    tun = os.open("/dev/net/tun", os.O_RDWR | os.O_NONBLOCK)
    fcntl.ioctl(tun, TUNSETIFF, struct.pack("16sH", device.encode(), IFF_TUN | IFF_NO_PI))
    for command in (
        ["ip", "link", "set", "lo", "up"],
        ["ip", "addr", "add", address + "/24", "dev", device],
        ["ip", "link", "set", device, "mtu", str(MTU), "up"],
    ):
        subprocess.run(command, check=True)
    check(libc.setns(home_fd, CLONE_NEWNET), "setns")
    return namespace, tun


class Direction:
    """One way of the link: loss, then a drop-tail queue drained at the rate, then the delay."""

    def __init__(self, source, sink, args):
        self.source = source
        self.sink = sink
        self.delay = args.delay_ms / 1000.0
        self.loss = args.loss
        self.rate = args.rate_mbit * 1e6 / 8  # bytes a second; 0: no limit
        bdp = self.rate * 2 * self.delay
        self.queue_limit = args.queue_bytes or max(64 * 1024, int(bdp))
        self.busy_until = 0.0
        self.queued = collections.deque()  # (departure, length) of packets not yet sent
        self.queued_bytes = 0
        self.flight = collections.deque()  # (delivery, packet), delivery times in order
        self.counts = {"packets": 0, "bytes": 0, "lost": 0, "dropped": 0}

    def arrive(self, packet, now):
        self.counts["packets"] += 1
        while self.queued and self.queued[0][0] <= now:
            self.queued_bytes -= self.queued.popleft()[1]
        if self.loss and random.random() < self.loss:
            self.counts["lost"] += 1
            return
        departure = now
        if self.rate:
            if self.queued_bytes + len(packet) > self.queue_limit:
                self.counts["dropped"] += 1
                return
            departure = max(now, self.busy_until) + len(packet) / self.rate
            self.busy_until = departure
            self.queued.append((departure, len(packet)))
            self.queued_bytes += len(packet)
        self.flight.append((departure + self.delay, packet))

    def deliver(self, now):
        while self.flight and self.flight[0][0] <= now:
            packet = self.flight.popleft()[1]
            try:
                os.write(self.sink, packet)
                self.counts["bytes"] += len(packet)
            except BlockingIOError:
                self.counts["dropped"] += 1

    def next_delivery(self):
        return self.flight[0][0] if self.flight else None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--delay-ms", type=float, default=0, help="one-way delay")
    parser.add_argument("--loss", type=float, default=0, help="chance of losing a packet, 0 to 1")
    parser.add_argument("--rate-mbit", type=float, default=0, help="0: no limit")
    parser.add_argument("--queue-bytes", type=int, default=0, help="0: the round trip's worth")
    parser.add_argument("--seed", type=int, default=None)
    args = parser.parse_args()
    random.seed(args.seed)

    stopping = []
    signal.signal(signal.SIGTERM, lambda *_: stopping.append(True))
    signal.signal(signal.SIGINT, lambda *_: stopping.append(True))

    home = os.open("/proc/self/ns/net", os.O_RDONLY)
    client_ns, client_tun = make_side(home, "mvlink0", CLIENT_ADDRESS)
    server_ns, server_tun = make_side(home, "mvlink0", SERVER_ADDRESS)
    ways = [Direction(client_tun, server_tun, args), Direction(server_tun, client_tun, args)]
    print("ready", os.getpid(), client_ns, server_ns, CLIENT_ADDRESS, SERVER_ADDRESS, flush=True)

    stdin = sys.stdin.fileno()
    watched = [client_tun, server_tun, stdin]
    pending = b""
    while not stopping:
        now = time.monotonic()
        dues = [due for due in (way.next_delivery() for way in ways) if due is not None]
        timeout = max(0.0, min(dues) - now) if dues else 1.0
        try:
            readable, _, _ = select.select(watched, [], [], timeout)
        except InterruptedError:
            continue
        now = time.monotonic()
        for way in ways:
            if way.source in readable:
                for _ in range(256):
                    try:
                        packet = os.read(way.source, 65536)
                    except BlockingIOError:
                        break
                    way.arrive(packet, now)
        if stdin in readable:
            data = os.read(stdin, 4096)
            if not data:
                break
            pending += data
            while b"\n" in pending:
                line, pending = pending.split(b"\n", 1)
                if line.strip() == b"stats":
                    stats = {"upload": ways[0].counts, "download": ways[1].counts}
                    print(json.dumps(stats), flush=True)
        now = time.monotonic()
        for way in ways:
            way.deliver(now)


if __name__ == "__main__":
    main()
