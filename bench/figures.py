#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Every speed figure of the program beside its peers and its floor, in one run.

    bench/figures.py [--build DIR] [--runs N] [--sets 1000,50000] [--quick | --verbs | --conversions]
                     [--before PROGRAM]

Each row names what was done, the program's median time, the best peer's
(and which peer that was), the floor, and the ratio the goal is about.
Everything of one row is timed interleaved, round by round, in the same run,
so that the load of the machine weighs on all of them alike; only the ratios
say anything. Prefix the command with `taskset -c 0,1` for the figures on
two cores (scripts/bench.sh runs both).

Figures:
- conversion of photos (640 x 480, 1920 x 1200, 12 MP and 24 MP baseline,
  a 17.9 MP progressive quality-100 JPEG), a 1280 x 800 GIF and a
  2560 x 1600 24-bit BMP: vistamond against ImageMagick (with and without
  dithering), GraphicsMagick, vips and Pillow (fast octree), each making a
  320 x 400 picture of 256 colours; the floor of a JPEG is `djpeg -scale`
  at the scale vistamond decodes at, plus vistamond's own process start;
- `vistamond --help` against `identify -version` and `/bin/true`;
- 200 photos: one `convert ... --out-dir` against 15 parallel single
  converts (`xargs -P15`) and ImageMagick the same way;
- the main window, `list` and `install` at the set counts
  (vistamond_window_bench), and `install`, `rename` and `delete` at the same
  counts against their time at the first;
- an install on a 2 GB FAT32 image against a folder machine
  (vistamond_image_bench);
- the registry's load against reading the file (vistamond_registry_bench).
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.dirname(HERE)
sys.path.insert(0, HERE)
import convert_benchmark  # noqa: E402  (decode_divisor, generated_photo, default_photos)

IMAGEMAGICK = "/usr/bin/convert-im6.q16"
IDENTIFY = "/usr/bin/identify-im6.q16"
GRAPHICSMAGICK = "/usr/bin/gm"
VIPS = "/usr/bin/vipsthumbnail"
DJPEG = "/usr/bin/djpeg"
PILLOW = ("from PIL import Image; import sys; "
          "Image.open(sys.argv[1]).convert('RGB').resize((320, 400), Image.LANCZOS)"
          ".quantize(256, method=2).save(sys.argv[2])")


def run_time(command, must_succeed=True, cwd=None):
    start = time.perf_counter()
    result = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=cwd)
    elapsed = time.perf_counter() - start
    if must_succeed and result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stderr.decode(errors='replace')}")
    return elapsed


def interleaved(commands, runs, outputs=()):
    """Medians in ms of the named commands, run round by round in turn after
    one untimed run of each. A command is (list, must_succeed). The files
    named in outputs are removed (untimed) before every run, so that each
    program writes a new file rather than replacing the last round's."""
    def remove_outputs():
        for path in outputs:
            if os.path.lexists(path):
                os.remove(path)

    for command, must in commands.values():
        remove_outputs()
        run_time(command, must)
    times = {name: [] for name in commands}
    for _ in range(runs):
        for name, (command, must) in commands.items():
            remove_outputs()
            times[name].append(run_time(command, must))
    return {name: statistics.median(values) * 1000 for name, values in times.items()}


def row(what, ours, peers, floor, ratio_text):
    best = min(peers.items(), key=lambda item: item[1]) if peers else None
    peer_text = f"{best[0]} {best[1]:.1f} ms" if best else "-"
    floor_text = f"{floor:.1f} ms" if floor else "-"
    print(f"| {what} | {ours:.1f} ms | {peer_text} | {floor_text} | {ratio_text} |", flush=True)


def make_inputs(work, photos):
    inputs = []
    by_name = {os.path.basename(p): p for p in photos}
    if "iptc.jpg" in by_name:
        inputs.append(("640x480 JPEG", by_name["iptc.jpg"]))
    if "large_image.jpg" in by_name:
        wide = os.path.join(work, "1920x1200.jpg")
        subprocess.run([IMAGEMAGICK, by_name["large_image.jpg"], "-resize", "1920x1200!",
                        "-quality", "90", wide], check=True)
        inputs.append(("1920x1200 JPEG", wide))
        gif = os.path.join(work, "1280x800.gif")
        subprocess.run([IMAGEMAGICK, by_name["large_image.jpg"], "-resize", "1280x800!",
                        "-colors", "256", gif], check=True)
        bmp = os.path.join(work, "2560x1600.bmp")
        subprocess.run([IMAGEMAGICK, by_name["large_image.jpg"], "-resize", "2560x1600!",
                        "-type", "TrueColor", "BMP3:" + bmp], check=True)
        inputs.append(("1280x800 GIF", gif))
        inputs.append(("2560x1600 24-bit BMP", bmp))
    if "scaledown_test.jpg" in by_name:
        inputs.append(("12 MP baseline JPEG", by_name["scaledown_test.jpg"]))
    name = "Painting-Colors_by__herobrine7gamer.jpg"
    if name in by_name:
        inputs.append(("24 MP baseline JPEG", by_name[name]))
    generated = convert_benchmark.generated_photo(photos, work)
    if generated:
        inputs.append(("17.9 MP progressive q100 JPEG", generated))
    return inputs


def conversions(vistamond, machine, work, photos, runs, before=None):
    print("\n## Conversion to a 320 x 400 logo of 256 colours\n")
    print("| input | vistamond | best peer | floor | ratio |")
    print("|---|---:|---|---:|---|")
    ours_start = [vistamond, "--machine", machine, "convert"]
    out = os.path.join(work, "out")
    for what, picture in make_inputs(work, photos):
        commands = {
            "vistamond": (ours_start + [picture, out + ".bmp"], True),
            "start": (ours_start, False),
            "IM": ([IMAGEMAGICK, picture, "-resize", "320x400!", "-colors", "256", "-type",
                    "Palette", "-compress", "None", "BMP3:" + out + "-im.bmp"], True),
            "IM without dither": ([IMAGEMAGICK, picture, "-resize", "320x400!", "-dither",
                                   "None", "-colors", "256", "-type", "Palette", "-compress",
                                   "None", "BMP3:" + out + "-imn.bmp"], True),
        }
        if os.path.exists(GRAPHICSMAGICK):
            commands["GraphicsMagick"] = ([GRAPHICSMAGICK, "convert", picture, "-resize",
                                           "320x400!", "-colors", "256", "-type", "Palette",
                                           "BMP3:" + out + "-gm.bmp"], True)
        if os.path.exists(VIPS):
            commands["vips"] = ([VIPS, picture, "-s", "320x400!", "-o",
                                 out + "-vips.png[palette]"], True)
        commands["Pillow fast octree"] = (["/usr/bin/python3", "-c", PILLOW, picture,
                                           out + "-pil.bmp"], True)
        if picture.lower().endswith(".jpg"):
            divisor = convert_benchmark.decode_divisor(picture)
            commands["djpeg"] = ([DJPEG, "-scale", f"1/{divisor}", "-outfile", os.devnull,
                                  picture], True)
        if before:
            commands["before"] = ([before, "--machine", machine, "convert", picture,
                                   out + "-before.bmp"], True)
        outputs = [out + suffix for suffix in (".bmp", "-im.bmp", "-imn.bmp", "-gm.bmp",
                                               "-vips.png", "-pil.bmp", "-before.bmp")]
        medians = interleaved(commands, runs, outputs)
        ours = medians.pop("vistamond")
        earlier = medians.pop("before", None)
        start = medians.pop("start")
        djpeg = medians.pop("djpeg", None)
        floor = djpeg + start if djpeg is not None else None
        best = min(medians.values())
        text = f"{ours / best:.2f}x the best peer"
        if floor:
            text = f"{ours / floor:.2f}x floor, " + text
        if earlier is not None:
            text += f"; the build before {earlier:.1f} ms"
            if floor:
                text += f", {earlier / floor:.2f}x floor"
            text += f", {earlier / best:.2f}x the best peer"
        row(what, ours, medians, floor, text)


def start_up(vistamond, runs):
    print("\n## Start-up\n")
    print("| what | vistamond | best peer | floor | ratio |")
    print("|---|---:|---|---:|---|")
    medians = interleaved({
        "vistamond": ([vistamond, "--help"], True),
        "identify -version": ([IDENTIFY, "-version"], True),
        "true": (["/bin/true"], True),
    }, runs * 3)
    row("`vistamond --help`", medians["vistamond"], {"identify": medians["identify -version"]},
        medians["true"], f"{medians['vistamond'] / medians['true']:.2f}x `/bin/true`")


def batch(vistamond, machine, work, photos):
    print("\n## 200 photos\n")
    print("| what | vistamond batch | best other | - | ratio |")
    print("|---|---:|---|---:|---|")
    folder = os.path.join(work, "batch")
    os.makedirs(folder, exist_ok=True)
    sources = []
    for i in range(200):
        photo = photos[i % len(photos)]
        target = os.path.join(folder, f"photo{i:03d}.jpg")
        shutil.copyfile(photo, target)
        sources.append(target)
    out = os.path.join(work, "batch-out")
    listing = os.path.join(work, "batch.txt")
    with open(listing, "w") as f:
        f.write("\n".join(sources) + "\n")
    single = ("xargs -P15 -I{} " + vistamond + " --machine " + machine +
              " convert {} {}.bmp < " + listing)
    theirs = ("xargs -P15 -I{} " + IMAGEMAGICK +
              " {} -resize 320x400! -colors 256 -type Palette -compress None BMP3:{}.im.bmp < " +
              listing)
    medians = interleaved({
        "batch": ([vistamond, "--machine", machine, "convert"] + sources + ["--out-dir", out],
                  True),
        "15 parallel single converts": (["sh", "-c", single], True),
        "IM through xargs -P15": (["sh", "-c", theirs], True),
    }, 1)
    ours = medians.pop("batch")
    row("200 photos", ours, medians, None,
        f"{medians['15 parallel single converts'] / ours:.2f}x faster than 15 parallel singles, "
        f"{medians['IM through xargs -P15'] / ours:.2f}x faster than IM "
        f"({medians['IM through xargs -P15']:.0f} ms)")


def library_figures(build, vistamond, work, sets, runs):
    print("\n## The main window, `list` and `install` (vistamond_window_bench)\n", flush=True)
    subprocess.run([os.path.join(build, "bench", "vistamond_window_bench"), "--rounds",
                    str(runs), "--vistamond", vistamond] + [str(s) for s in sets],
                   stderr=subprocess.DEVNULL, check=True)

    verb_figures(vistamond, work, sets, runs)


def verb_figures(vistamond, work, sets, runs):
    print("\n## install / rename / delete against their time at the first set count\n")
    print("| sets | install | rename | delete | / the first: install, rename, delete |")
    print("|---:|---:|---:|---:|---|")
    # Every machine is made first, and each round runs the verbs on each set
    # count in turn, so that the load of the moment falls on all of them.
    machines = {}
    for count in sets:
        machine = os.path.join(work, f"sets{count}")
        run_time([vistamond, "--machine", machine, "machine"])
        logos = os.path.join(machine, "drive_c", "Program Files", "Vistamond")
        os.makedirs(logos, exist_ok=True)
        for i in range(count):
            os.mkdir(os.path.join(logos, f"Set {i:06d}"))
        machines[count] = machine

    def make_set(machine):
        bench_set = os.path.join(machine, "drive_c", "Program Files", "Vistamond", "Bench Set")
        os.makedirs(bench_set, exist_ok=True)
        for source, name in (("LOGO.SYS", "LOGO.SYS"), ("WINDOWS/LOGOW.SYS", "LOGOW.SYS"),
                             ("WINDOWS/LOGOS.SYS", "LOGOS.SYS")):
            shutil.copyfile(os.path.join(machine, "drive_c", source),
                            os.path.join(bench_set, name))

    times = {count: {"install": [], "rename": [], "delete": []} for count in sets}
    for machine in machines.values():
        make_set(machine)
    for _ in range(runs + 1):
        for count, machine in machines.items():
            base = [vistamond, "--machine", machine]
            taken = times[count]
            taken["install"].append(run_time(base + ["install", "Bench Set", "--yes"]))
            taken["rename"].append(run_time(base + ["rename", "Bench Set", "Bench Set 2",
                                                    "--yes"]))
            run_time(base + ["rename", "Bench Set 2", "Bench Set", "--yes"])
            taken["delete"].append(run_time(base + ["delete", "Bench Set", "--yes"]))
            make_set(machine)
    first = None
    for count in sets:
        medians = {k: statistics.median(v[1:]) * 1000 for k, v in times[count].items()}
        if first is None:
            first = medians
        ratios = ", ".join(f"{medians[k] / first[k]:.2f}" for k in ("install", "rename", "delete"))
        print(f"| {count} | {medians['install']:.1f} ms | {medians['rename']:.1f} ms | "
              f"{medians['delete']:.1f} ms | {ratios} |", flush=True)
    for machine in machines.values():
        shutil.rmtree(machine)


def image_and_registry(build, vistamond, runs):
    print("\n## Install on a 2 GB FAT32 image against a folder machine (vistamond_image_bench)\n",
          flush=True)
    subprocess.run([os.path.join(build, "bench", "vistamond_image_bench"), vistamond,
                    str(max(runs, 5) + 1)], check=True)
    print("\n## Registry of 100,000 keys (vistamond_registry_bench)\n", flush=True)
    subprocess.run([os.path.join(build, "bench", "vistamond_registry_bench"), "100000",
                    str(runs)], check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default=os.path.join(PROJECT, "build"))
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--sets", default="1000,50000")
    parser.add_argument("--quick", action="store_true",
                        help="conversions and start-up only")
    parser.add_argument("--conversions", action="store_true",
                        help="the conversion rows only")
    parser.add_argument("--before", metavar="PROGRAM",
                        help="another build's vistamond, timed in the conversion rows too")
    parser.add_argument("--verbs", action="store_true",
                        help="install, rename and delete at the set counts only")
    arguments = parser.parse_args()
    build = os.path.abspath(arguments.build)
    vistamond = os.path.join(build, "app", "vistamond")
    sets = [int(s) for s in arguments.sets.split(",")]
    photos = convert_benchmark.default_photos()
    print(f"# Figures, {time.strftime('%Y-%m-%d %H:%M:%S')}, load average "
          f"{' '.join(f'{x:.2f}' for x in os.getloadavg())}, "
          f"CPUs allowed {len(os.sched_getaffinity(0))}", flush=True)
    with tempfile.TemporaryDirectory(prefix="vistamond-figures-") as work:
        if arguments.verbs:
            verb_figures(vistamond, work, sets, arguments.runs)
            print(f"\nload average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
            return
        machine = os.path.join(work, "machine")
        run_time([vistamond, "--machine", machine, "machine"])
        conversions(vistamond, machine, work, photos, arguments.runs, arguments.before)
        if arguments.conversions:
            print(f"\nload average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")
            return
        start_up(vistamond, arguments.runs)
        if not arguments.quick:
            batch(vistamond, machine, work, photos)
            library_figures(build, vistamond, work, sets, arguments.runs)
            image_and_registry(build, vistamond, arguments.runs)
    print(f"\nload average at the end: {' '.join(f'{x:.2f}' for x in os.getloadavg())}")


if __name__ == "__main__":
    main()
