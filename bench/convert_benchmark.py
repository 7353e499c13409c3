#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Conversion benchmark: `vistamond convert` against ImageMagick.

Converts each photo to a logo file (320 x 400, 256 colours) with
`vistamond convert` and with ImageMagick, run by its Debian path so that
nothing else on PATH stands in for it, alternating the two, and prints per
photo: the median wall time of both and their ratio, the peak memory (maximum
resident set) of both, and the PSNR of each result against the photo resized
to 320 x 400 in true colour with ImageMagick's Lanczos filter, plainly and
after a slight blur (-blur 0x1) of both pictures, which does not punish
dithering noise the way plain PSNR does.

Beside them it times the decoding floor: `djpeg -scale 1/N` at the scale
vistamond decodes that photo at (the largest of 1/8, 1/4, 1/2 that keeps the
picture at least 480 x 600, upright), plus vistamond's own process start (the
convert verb given no arguments, which opens the machine and stops), and
prints vistamond's time over that floor.

To the photos it adds a large progressive quality-100 JPEG made at run time
from the corpus's portrait photo of wine (enlarged to 3456 x 5184, 17.9 MP, by ImageMagick), the
hardest input for progressive decoding and colour reduction alike.

    bench/convert_benchmark.py [--vistamond PATH] [--runs N] [PHOTO...]

Without photos, every JPEG of $VISTAMOND_TESTDATA/photos (or
../shared/testdata/images/photos beside the project) is used.
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

IMAGEMAGICK = "/usr/bin/convert-im6.q16"
COMPARE = "/usr/bin/compare-im6.q16"
IDENTIFY = "/usr/bin/identify-im6.q16"
DJPEG = "/usr/bin/djpeg"
# The size vistamond's JPEG reader decodes at least at (half as large again
# as the 320 x 400 logo), and the divisors it may decode at.
DECODE_AT_LEAST = (480, 600)
DIVISORS = (8, 4, 2)
GENERATED_SOURCE = "Wine_by_Jakkub_Mede.jpg"
GENERATED_NAME = "generated-progressive-q100-17.9MP.jpg"
HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)


def run_measured(command, must_succeed=True):
    """Runs a command; gives its wall time in seconds and its peak memory in
    MiB (the child's own maximum resident set, from wait4)."""
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    _, status, usage = os.wait4(process.pid, 0)
    elapsed = time.perf_counter() - start
    error = process.stderr.read().decode(errors="replace")
    process.stderr.close()
    if must_succeed and os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(command)}\n{error}")
    return elapsed, usage.ru_maxrss / 1024.0


def psnr(picture, reference):
    result = subprocess.run([COMPARE, "-metric", "PSNR", picture, reference, "null:"],
                            capture_output=True, text=True)
    match = re.match(r"\s*([0-9.]+|inf)", result.stderr)
    if not match:
        sys.exit(f"compare failed on {picture}: {result.stderr}")
    return float(match.group(1))


def blurred(picture, out):
    subprocess.run([IMAGEMAGICK, picture, "-blur", "0x1", out], check=True)
    return out


def decode_divisor(photo):
    """The divisor vistamond's JPEG reader decodes this photo at (1 for a
    full decode), by the same rule as the reader."""
    result = subprocess.run([IDENTIFY, "-format", "%w %h %[EXIF:Orientation]", photo],
                            capture_output=True, text=True, check=True)
    fields = result.stdout.split()
    width, height = int(fields[0]), int(fields[1])
    orientation = int(fields[2]) if len(fields) > 2 and fields[2].isdigit() else 1
    need_w, need_h = DECODE_AT_LEAST
    if orientation >= 5:  # turned a quarter: the stored picture is on its side
        need_w, need_h = need_h, need_w
    for divisor in DIVISORS:
        if width // divisor >= need_w and height // divisor >= need_h:
            return divisor
    return 1


def generated_photo(photos, work):
    """The large progressive quality-100 JPEG, made from the 24 MP photo."""
    sources = [p for p in photos if os.path.basename(p) == GENERATED_SOURCE]
    if not sources:
        return None
    out = os.path.join(work, GENERATED_NAME)
    subprocess.run([IMAGEMAGICK, sources[0], "-resize", "3456x5184!", "-quality", "100",
                    "-sampling-factor", "1x1", "-interlace", "JPEG", out], check=True)
    return out


def default_photos():
    corpus = os.environ.get("VISTAMOND_TESTDATA") or os.path.join(
        PROJECT, "..", "shared", "testdata", "images")
    folder = os.path.join(corpus, "photos")
    if not os.path.isdir(folder):
        sys.exit(f"no photos in {folder}; give them on the command line")
    return sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if name.lower().endswith(".jpg"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--vistamond", default=os.path.join(PROJECT, "build", "app", "vistamond"))
    parser.add_argument("--runs", type=int, default=9, help="timed runs of each tool per photo")
    parser.add_argument("--no-generated", action="store_true",
                        help="leave out the generated progressive quality-100 JPEG")
    parser.add_argument("photos", nargs="*")
    arguments = parser.parse_args()
    photos = arguments.photos or default_photos()
    for tool in (arguments.vistamond, IMAGEMAGICK, COMPARE, IDENTIFY, DJPEG):
        if not os.access(tool, os.X_OK):
            sys.exit(f"{tool} is missing")

    with tempfile.TemporaryDirectory(prefix="vistamond-bench-") as work:
        # The verbs open a machine; a fresh one is made on the first run,
        # which is not timed.
        machine = os.path.join(work, "machine")
        ours_out = os.path.join(work, "ours.bmp")
        theirs_out = os.path.join(work, "theirs.bmp")
        ours = [arguments.vistamond, "--machine", machine, "convert"]
        if not arguments.no_generated:
            generated = generated_photo(photos, work)
            if generated:
                photos = photos + [generated]
        theirs_options = ["-resize", "320x400!", "-colors", "256", "-type", "Palette",
                          "-compress", "None"]

        rows = []
        for photo in photos:
            name = os.path.basename(photo)
            ours_command = ours + [photo, ours_out]
            theirs_command = [IMAGEMAGICK, photo] + theirs_options + ["BMP3:" + theirs_out]
            # One untimed run of each warms the caches.
            divisor = decode_divisor(photo)
            floor_command = [DJPEG, "-scale", f"1/{divisor}", "-outfile", os.devnull, photo]
            run_measured(ours_command)
            run_measured(theirs_command)
            run_measured(floor_command)
            run_measured(ours, must_succeed=False)
            ours_times, theirs_times, ours_peak, theirs_peak = [], [], 0.0, 0.0
            floor_times, start_times = [], []
            for _ in range(arguments.runs):
                floor_times.append(run_measured(floor_command)[0])
                start_times.append(run_measured(ours, must_succeed=False)[0])
                elapsed, peak = run_measured(ours_command)
                ours_times.append(elapsed)
                ours_peak = max(ours_peak, peak)
                elapsed, peak = run_measured(theirs_command)
                theirs_times.append(elapsed)
                theirs_peak = max(theirs_peak, peak)

            reference = os.path.join(work, "reference.png")
            subprocess.run([IMAGEMAGICK, photo, "-filter", "Lanczos", "-resize", "320x400!",
                            reference], check=True)
            reference_blurred = blurred(reference, os.path.join(work, "reference-blur.png"))
            row = {
                "photo": name,
                "ours_ms": statistics.median(ours_times) * 1000,
                "theirs_ms": statistics.median(theirs_times) * 1000,
                "ours_mib": ours_peak,
                "theirs_mib": theirs_peak,
                "ours_psnr": psnr(ours_out, reference),
                "theirs_psnr": psnr(theirs_out, reference),
                "ours_blur": psnr(blurred(ours_out, os.path.join(work, "ours-blur.png")),
                                  reference_blurred),
                "theirs_blur": psnr(blurred(theirs_out, os.path.join(work, "theirs-blur.png")),
                                    reference_blurred),
            }
            row["ratio"] = row["theirs_ms"] / row["ours_ms"]
            row["scale"] = f"1/{divisor}"
            row["floor_ms"] = (statistics.median(floor_times) +
                               statistics.median(start_times)) * 1000
            row["start_ms"] = statistics.median(start_times) * 1000
            row["over_floor"] = row["ours_ms"] / row["floor_ms"]
            rows.append(row)

    print(f"{'photo':<40} {'vistamond':>10} {'IM':>8} {'IM/v':>6}  {'scale':>5} {'floor':>7} "
          f"{'v/floor':>7}  {'peak v':>7} {'peak IM':>8}"
          f"  {'PSNR v':>7} {'PSNR IM':>8}  {'blur v':>7} {'blur IM':>8}")
    for row in rows:
        print(f"{row['photo'][:40]:<40} {row['ours_ms']:8.0f}ms {row['theirs_ms']:6.0f}ms "
              f"{row['ratio']:5.1f}x  {row['scale']:>5} {row['floor_ms']:5.0f}ms "
              f"{row['over_floor']:6.2f}x  {row['ours_mib']:5.0f}MB {row['theirs_mib']:6.0f}MB  "
              f"{row['ours_psnr']:6.2f}  {row['theirs_psnr']:7.2f}   {row['ours_blur']:6.2f}  "
              f"{row['theirs_blur']:7.2f}")
    plain = [row["ours_psnr"] - row["theirs_psnr"] for row in rows]
    blur = [row["ours_blur"] - row["theirs_blur"] for row in rows]
    print()
    print(f"median PSNR: vistamond {statistics.median(r['ours_psnr'] for r in rows):.2f} dB, "
          f"ImageMagick {statistics.median(r['theirs_psnr'] for r in rows):.2f} dB; "
          f"difference median {statistics.median(plain):+.2f} dB, least {min(plain):+.2f} dB")
    print(f"blurred PSNR difference: least {min(blur):+.2f} dB")
    print(f"speed: slowest ratio {min(r['ratio'] for r in rows):.1f}x; over the decoding floor "
          f"at most {max(r['over_floor'] for r in rows):.2f}x (process start "
          f"{statistics.median(r['start_ms'] for r in rows):.0f} ms)")
    print(f"peak memory: vistamond at most {max(r['ours_mib'] for r in rows):.0f} MB")
    print(f"load: {os.getloadavg()[0]:.1f} {os.getloadavg()[1]:.1f} {os.getloadavg()[2]:.1f}")


if __name__ == "__main__":
    main()
