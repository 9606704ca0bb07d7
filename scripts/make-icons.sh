#!/usr/bin/env bash
# Renders the game's icon with its own renderer (the tuko-sandbox "icon" scene) and writes
# packaging/icons/<size>.png for every size the desktop asks for. The scene is rendered large and
# boxed down, which smooths the edges the renderer leaves sharp, and cut to a rounded square
# whose corners are transparent. Run it after changing the scene or the tile it shows; the PNGs
# are committed, so a build never needs a display.
#   scripts/make-icons.sh [BUILD_DIR]   (default build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sandbox="$build/src/sandbox/tuko-sandbox"
[ -x "$sandbox" ] || { echo "make-icons: build $sandbox first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# 1024 divides down to 512 .. 64; 960 to 48.
for side in 1024 960; do
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2048x2048x24" \
    "$sandbox" icon --size "${side}x${side}" --frames 30 --screenshot "$work/$side.png"
done

python3 - "$work" packaging/icons <<'PY'
import struct, sys, zlib

def read_png(path):
    data = open(path, 'rb').read()
    pos, chunks, size = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            w, h, depth, color = struct.unpack('>IIBB', body[:10])
            assert depth == 8 and color == 6, 'expects 8-bit RGBA'
            size = (w, h)
        elif kind == b'IDAT':
            chunks.append(body)
        pos += 12 + length
    w, h = size
    raw, stride, rows, prev = zlib.decompress(b''.join(chunks)), w * 4, [], bytearray(w * 4)
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 4] if i >= 4 else 0
            b, c = prev[i], prev[i - 4] if i >= 4 else 0
            if f == 1: line[i] = (line[i] + a) & 255
            elif f == 2: line[i] = (line[i] + b) & 255
            elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return w, h, rows

def write_png(path, w, h, rows):
    raw = b''.join(b'\0' + bytes(r) for r in rows)
    chunk = lambda kind, body: struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
    with open(path, 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
                  + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

def inside(x, y, side):
    # The rounded square: a small margin, corners of a fifth of the side.
    margin, radius = side * 0.03, side * 0.2
    lo, hi = margin + radius, side - margin - radius
    dx = max(lo - x, 0, x - hi)
    dy = max(lo - y, 0, y - hi)
    return margin <= x <= side - margin and margin <= y <= side - margin and dx * dx + dy * dy <= radius * radius

def icon(source, size):
    w, h, rows = source
    k = w // size
    out = []
    for oy in range(size):
        line = bytearray()
        for ox in range(size):
            r = g = b = a = 0
            for y in range(oy * k, oy * k + k):
                row = rows[y]
                for x in range(ox * k, ox * k + k):
                    if inside(x + 0.5, y + 0.5, w):
                        i = x * 4
                        r += row[i]; g += row[i + 1]; b += row[i + 2]; a += 1
            n = k * k
            line += bytes((r // a, g // a, b // a, 255 * a // n) if a else (0, 0, 0, 0))
        out.append(line)
    return out

work, target = sys.argv[1], sys.argv[2]
large, small = read_png(f'{work}/1024.png'), read_png(f'{work}/960.png')
for size, source in ((512, large), (256, large), (128, large), (64, large), (48, small)):
    write_png(f'{target}/{size}.png', size, size, icon(source, size))
    print(f'make-icons: {target}/{size}.png')
PY
