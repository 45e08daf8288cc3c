#!/usr/bin/python3
"""Reads the records a recording destination library was handed, from their
byte layouts alone, and prints one line per record.

The dump holds, per call: u32 tag (1 destination record, 2 intermediate
files), u32 root handle, u32 block count, then per block u32 size and bytes.
A handle is 0 for none, else the 1-based index of a block; strings are
UTF-16LE with a zero unit; arrays are u32 handles."""
import struct
import sys


def read_dump(data):
    calls, at = [], 0
    while at < len(data):
        tag, root, count = struct.unpack_from("<III", data, at)
        at += 12
        blocks = []
        for _ in range(count):
            (size,) = struct.unpack_from("<I", data, at)
            at += 4
            blocks.append(data[at:at + size])
            at += size
        calls.append((tag, root, blocks))
    return calls


def block(blocks, handle):
    return None if handle == 0 else blocks[handle - 1]


def text(blocks, handle):
    raw = block(blocks, handle)
    if raw is None:
        return "-"
    end = next(i for i in range(0, len(raw), 2) if raw[i:i + 2] == b"\0\0")
    return raw[:end].decode("utf-16-le")


def handles(blocks, handle, count):
    raw = block(blocks, handle)
    return list(struct.unpack_from("<%dI" % count, raw, 0)) if count else []


def destination(blocks, root):
    raw = block(blocks, root)
    # offsets 0, 2, 6, 10, 12, 16, 20, 24, 28
    size, index, instance, count, items, name, path, comments, one = struct.unpack_from("<HIIHIIIII", raw, 0)
    print("destination size=%d formatIndex=%d formatInstance=%d items=%d name=%s path=%s comments=%s one=%d"
          % (size, index, instance, count, text(blocks, name), text(blocks, path), text(blocks, comments), one))
    for item in handles(blocks, items, count):
        # offsets 0, 2, then seven strings from 6 to 30
        fields = struct.unpack_from("<HIIIIIIII", block(blocks, item), 0)
        names = ["fileName", "text1", "text2", "text3", "lastFolder", "pattern", "extension"]
        print("item size=%d writtenByFormat=%d " % fields[:2]
              + " ".join("%s=%s" % (n, text(blocks, h)) for n, h in zip(names, fields[2:])))


def files(blocks, root):
    raw = block(blocks, root)
    size, count, names, job = struct.unpack_from("<HHII", raw, 0)
    entries = struct.unpack_from("<5I", raw, 12)
    for name in handles(blocks, names, count):
        assert text(blocks, name) != "-"
    assert job != 0
    print("files size=%d count=%d entries=%d" % (size, count, sum(1 for e in entries if e)))


def main():
    with open(sys.argv[1], "rb") as dump:
        for tag, root, blocks in read_dump(dump.read()):
            (destination if tag == 1 else files)(blocks, root)


main()
