#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Scores the colour reducer's speed and dithering level on the photos.

Runs vistamond_quantize_tuning (built with the project) for the given decode
margin, speeds and dithering levels, scores every result like
convert_benchmark.py does (PSNR against ImageMagick's Lanczos resize in true
colour, plain and after -blur 0x1) and prints, per setting, the time of the
colour reduction and the differences to ImageMagick's own conversion.

    bench/quantize_tuning.py [--margin 1.5] [--speeds 6,7,8] [--ditherings 0.5,0.75,1]
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from convert_benchmark import IMAGEMAGICK, PROJECT, blurred, default_photos, psnr  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tool", default=os.path.join(PROJECT, "build", "bench",
                                                       "vistamond_quantize_tuning"))
    parser.add_argument("--margin", default="1.5")
    parser.add_argument("--speeds", default="6,7,8")
    parser.add_argument("--ditherings", default="0.5,0.75,1")
    parser.add_argument("--each", action="store_true",
                        help="print every photo's figures too")
    parser.add_argument("photos", nargs="*")
    arguments = parser.parse_args()
    photos = arguments.photos or default_photos()

    with tempfile.TemporaryDirectory(prefix="vistamond-tuning-") as work:
        imagemagick = {}
        for photo in photos:
            name = os.path.splitext(os.path.basename(photo))[0]
            reference = os.path.join(work, f"ref_{name}.png")
            subprocess.run([IMAGEMAGICK, photo, "-filter", "Lanczos", "-resize", "320x400!",
                            reference], check=True)
            theirs = os.path.join(work, f"im_{name}.bmp")
            subprocess.run([IMAGEMAGICK, photo, "-resize", "320x400!", "-colors", "256",
                            "-type", "Palette", "-compress", "None", "BMP3:" + theirs],
                           check=True)
            reference_blurred = blurred(reference, os.path.join(work, f"refb_{name}.png"))
            imagemagick[name] = (reference, reference_blurred, psnr(theirs, reference),
                                 psnr(blurred(theirs, os.path.join(work, "b.png")),
                                      reference_blurred))

        listing = subprocess.run([arguments.tool, arguments.margin, arguments.speeds,
                                  arguments.ditherings, work] + photos,
                                 check=True, capture_output=True, text=True).stdout
        settings = {}
        for line in listing.splitlines()[1:]:
            name, speed, dithering, milliseconds = line.split("\t")
            out = os.path.join(work, f"{name}_s{speed}_d{int(round(float(dithering) * 100))}.bmp")
            reference, reference_blurred, their_plain, their_blur = imagemagick[name]
            plain = psnr(out, reference) - their_plain
            blur = psnr(blurred(out, os.path.join(work, "b.png")), reference_blurred) - their_blur
            settings.setdefault((int(speed), float(dithering)), []).append(
                (name, float(milliseconds), plain, blur))

    print(f"{'speed':>5} {'dither':>6}  {'ms max':>6}  {'PSNR-IM median':>14} {'least':>6}"
          f"  {'blurred-IM least':>16}")
    for (speed, dithering), rows in sorted(settings.items()):
        plain = [row[2] for row in rows]
        blur = [row[3] for row in rows]
        print(f"{speed:5d} {dithering:6.2f}  {max(row[1] for row in rows):6.1f}  "
              f"{statistics.median(plain):+14.2f} {min(plain):+6.2f}  {min(blur):+16.2f}")
        if arguments.each:
            for name, milliseconds, plain_difference, blur_difference in rows:
                print(f"      {name[:30]:<30} {milliseconds:6.1f} ms  {plain_difference:+6.2f}"
                      f"  {blur_difference:+6.2f}")


if __name__ == "__main__":
    main()
