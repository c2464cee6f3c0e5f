"""The tools against their peers, interleaved, in one run: scripts/bench --tools [--smoke].

check against jq . and against jq empty (which parses and prints nothing), in time and peak
resident memory; check of 1,000 site trees on 1, 2 and 15 cores against a shell loop of jq
empty over their files; edit with 1 and 100 --set against jq setting the same members; the
headless preview's cold start against a bare Qt program of the same bar; reload to paint and a
field change in Design to paint, under Xvfb, against the module's own build of the same file
shown in a window of a bare Qt program (and, as before, rendered offscreen). Prints medians and
ratios.
"""
import argparse
import contextlib
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

BUILD, ARCH = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
STAGE = os.path.join(BUILD, "stage")
PREVIEW = os.path.join(STAGE, "bin", ARCH, "bgw-preview")
MODULE = os.path.join(STAGE, "bin", ARCH, "libButtonGroupWidget.so")
BENCH_ROOT = os.path.join(BUILD, "bench", "root")
BARE = os.path.join(BENCH_ROOT, "bin", ARCH, "bgw-bench-bare")
SAMPLE_IMAGES = os.path.join(STAGE, "data", "back_pixmap")
QUIET = dict(stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
TIME = "/usr/bin/time"


# Payloads count up to this and then again from 1: a navigation entry's payload with a "2" in
# it is a note of check's, and of the numbers up to 100,000 41 % hold a "2", of those up to
# 1,000,000 47 %. So a file of 1,000,000 entries has as many notes per entry as one of 100,000,
# and growth compares files alike in all but size.
PAYLOADS = 100000


def entries(count):
    return {str(i): {"name": "Button %d" % i, "used": 1, "opt": 1 + i % 3, "icon": "icon%d.png" % (i % 4),
                     "data": "displays/%d" % (1 + (i - 1) % PAYLOADS)} for i in range(1, count + 1)}


def write(path, count, one_line):
    document = {"separator": "separator.png", **entries(count)}
    with open(path, "w", encoding="utf-8") as file:
        if one_line:
            json.dump(document, file)
        else:
            file.write("{\n" + ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in document.items()) + "\n}\n")


def timed(command, env=None, before=None):
    if before:
        before()
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env, **QUIET)
    return time.perf_counter() - start


def interleaved(kinds, rounds):
    """Medians in seconds of each kind's runs, the kinds taking turns."""
    times = {name: [] for name in kinds}
    for _ in range(rounds):
        for name, run in kinds.items():
            times[name].append(run())
    return {name: statistics.median(values) for name, values in times.items()}


def row(what, ours, peer, peer_name):
    print("%-44s %10.1f ms  %-12s %10.1f ms  ratio %6.2f" % (what, ours * 1e3, peer_name, peer * 1e3, ours / peer))


@contextlib.contextmanager
def module_server(pin, env, mode):
    """The module's own build of the file in the bare program's tree, measured as the preview's
    reload is: in a process that lives through the run and has built once, one build each time
    its turn comes, after the other side's; "shown" in a window on the display, the bar before it
    deleted once the new one is painted, "serve" rendered offscreen. A function giving seconds
    and processor seconds."""
    server = subprocess.Popen(pin + [BARE, mode, MODULE], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              stderr=subprocess.DEVNULL, text=True)

    def build():
        server.stdin.write("build\n")
        server.stdin.flush()
        printed = server.stdout.readline().split()
        return float(printed[0]) / 1e3, float(printed[1]) / 1e3

    try:
        if server.stdout.readline().strip() != "ready":
            raise RuntimeError("the module's build did not start")
        yield build
    finally:
        server.stdin.close()
        server.wait()


def processor(line):
    """The processor time a painted line tells, in seconds."""
    return float(re.search(r"([\d.]+) ms of processor time", line).group(1)) / 1e3


@contextlib.contextmanager
def own_display():
    """An X server of the run's own, told by -displayfd; its display name."""
    server = subprocess.Popen([shutil.which("Xvfb"), "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                              stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    try:
        yield ":" + server.stdout.readline().strip()
    finally:
        server.terminate()


# The floors of reload and Design: the module's build shown in a window and painted, the fair
# one; and rendered offscreen, never shown, as they were compared before.
FLOORS = ("shown", "serve")


def against_floors():
    """The preview's painted changes and the floors' builds between them, in time and processor time."""
    return {name: [] for side in ("painted",) + FLOORS for name in (side, side + " processor")}


@contextlib.contextmanager
def floor_servers(pin, env):
    """Each floor's server: a function giving its build's seconds and processor seconds, by name."""
    with contextlib.ExitStack() as stack:
        yield {mode: stack.enter_context(module_server(pin, env, mode)) for mode in FLOORS}


def processor_seconds(pid):
    """The processor time a process and all that it started have taken so far, in seconds."""
    total, pids = 0, [pid]
    while pids:
        each = pids.pop()
        with contextlib.suppress(OSError):
            with open("/proc/%d/stat" % each) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])
            for task in os.listdir("/proc/%d/task" % each):
                with open("/proc/%d/task/%s/children" % (each, task)) as children:
                    pids += [int(child) for child in children.read().split()]
    return total / os.sysconf("SC_CLK_TCK")


def idle(process):
    """Once the preview has painted it goes on with its tables and the checker, on the same
    core: the other side's turn waits until the preview is idle."""
    before = processor_seconds(process.pid)
    while True:
        time.sleep(0.05)
        now = processor_seconds(process.pid)
        if now == before:
            return
        before = now


def take_turn(samples, painted, line, floors, preview):
    """One change the preview painted in painted seconds, saying so in line; then, once the
    preview is idle, each floor's build on the same core."""
    idle(preview)
    samples["painted"].append(painted)
    samples["painted processor"].append(processor(line))
    for mode, build in floors.items():
        wall, spent = build()
        samples[mode].append(wall)
        samples[mode + " processor"].append(spent)


def report(what, samples):
    median = lambda name: statistics.median(samples[name])
    row(what, median("painted"), median("shown"), "shown floor")
    # The same in processor time: what the machine's other work does not change.
    row("  the same, processor time", median("painted processor"), median("shown processor"), "shown floor")
    # Against the build rendered offscreen and never shown, which leaves out showing it.
    row("  against the build offscreen", median("painted"), median("serve"), "offscreen")
    row("  the same, processor time", median("painted processor"), median("serve processor"), "offscreen")


def tools(work, sizes, rounds, pin):
    """check and edit against jq on every size and layout. Each round runs all of them, so that
    the machine's speed, which drifts over minutes, falls alike on both sizes of a growth."""
    files = {}
    for count in sizes:
        for layout in ("many lines", "one line"):
            folder = os.path.join(work, "model-%d-%s" % (count, layout.replace(" ", "-")))
            os.makedirs(folder, exist_ok=True)
            files[(count, layout)] = os.path.join(folder, "ButtonGroupWidget.json")
            write(files[(count, layout)], count, layout == "one line")
    checks = checks_against_jq(pin, files, rounds)
    kinds = {}
    for (count, layout), source in files.items():
        copy = os.path.join(os.path.dirname(source), "edited.json")
        fresh = lambda source=source, copy=copy: shutil.copyfile(source, copy)
        keys = [str(1 + (i * 7919) % count) for i in range(100)]
        # At a million entries one --set is what is compared.
        for sets in (1, 100) if count < 1000000 else (1,):
            ours = pin + [PREVIEW, "edit", copy]
            filters = []
            for key in keys[:sets]:
                ours += ["--set", "%s.name=Renamed %s" % (key, key)]
                filters.append('.["%s"].name = "Renamed %s"' % (key, key))
            peer = pin + ["sh", "-c", "jq '%s' %s > %s.jq" % (" | ".join(filters), copy, copy)]
            kinds[(count, layout, sets, "edit")] = lambda ours=ours, fresh=fresh: timed(ours, before=fresh)
            kinds[(count, layout, sets, "jq")] = lambda peer=peer, fresh=fresh: timed(peer, before=fresh)
    edits = {}
    for (count, layout, sets, side), median in interleaved(kinds, rounds).items():
        edits.setdefault((count, layout, sets), {})[side] = median
    for (count, layout, sets), medians in edits.items():
        row("edit, %d --set, %d entries, %s" % (sets, count, layout), medians["edit"], medians["jq"], "jq")
    for layout in ("many lines", "one line"):
        small, large = checks.get((100000, layout)), checks.get((1000000, layout))
        if small and large:
            for what, unit in (("time", "seconds"), ("processor time", "processor"), ("peak RSS", "memory")):
                for peer in JQ:
                    print("%-44s %10.2f x     %-12s %10.2f x" % ("check %s growth, 100,000 to 1,000,000, %s" % (what, layout),
                                                              large[unit]["check"] / small[unit]["check"], peer,
                                                              large[unit][peer] / small[unit][peer]))
    for layout in ("many lines", "one line"):
        small, large = edits.get((100000, layout, 1)), edits.get((1000000, layout, 1))
        if small and large:
            print("%-44s %10.2f x     %-12s %10.2f x" % ("edit growth, 100,000 to 1,000,000, " + layout,
                                                      large["edit"] / small["edit"], "jq", large["jq"] / small["jq"]))


# check's peers: jq . parses and prints the text again, jq empty only parses it.
JQ = {"jq .": ["jq", "."], "jq empty": ["jq", "empty"]}


def checks_against_jq(pin, files, rounds):
    """check against jq . and jq empty on each file, taking turns, every file in each round:
    medians of time, of processor time and of peak resident memory, by file."""
    runs = {where: {name: [] for name in ("check", *JQ)} for where in files}
    for _ in range(rounds):
        for where, source in files.items():
            runs[where]["check"].append(measured(pin + [PREVIEW, "check", source]))
            for peer, command in JQ.items():
                runs[where][peer].append(measured(pin + command + [source]))
    found = {}
    for (count, layout), sides in runs.items():
        medians = {what: {name: statistics.median(run[i] for run in values) for name, values in sides.items()}
                   for i, what in enumerate(("seconds", "processor", "memory"))}
        for peer in JQ:
            row("check, %d entries, %s" % (count, layout), medians["seconds"]["check"], medians["seconds"][peer], peer)
            row("check processor time, %d entries, %s" % (count, layout), medians["processor"]["check"],
                medians["processor"][peer], peer)
            print("%-44s %10.1f MB  %-12s %10.1f MB  ratio %6.2f" % ("check peak RSS, %d entries, %s" % (count, layout),
                                                                   medians["memory"]["check"], peer, medians["memory"][peer],
                                                                   medians["memory"]["check"] / medians["memory"][peer]))
        found[(count, layout)] = medians
    return found


def measured(command):
    """Seconds, processor seconds (user and system) and peak resident memory (MB) of one run;
    its exit status (check exits 1 on warnings) is not looked at. The memory is GNU time's:
    a child forked from this program counts this program's pages as its own until it
    executes. Where other work takes the core, processor time is what the run itself took."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        subprocess.run([TIME, "-f", "%U %S %M", "-o", report.name] + command, **QUIET)
        seconds = time.perf_counter() - start
        user, system, memory = report.read().split()[-3:]
        return seconds, float(user) + float(system), int(memory) / 1024


def cold_start(work, rounds):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    env.pop("DISPLAY", None)
    shutil.rmtree(os.path.join(BENCH_ROOT, "data", "back_pixmap"), ignore_errors=True)
    shutil.copytree(SAMPLE_IMAGES, os.path.join(BENCH_ROOT, "data", "back_pixmap"))
    medians = interleaved({
        "preview": lambda: timed([PREVIEW, "--screenshot", os.path.join(work, "p.png")], env=env),
        "bare": lambda: timed([BARE, "cold", os.path.join(work, "b.png")], env=env),
    }, rounds)
    row("headless preview cold start, sample", medians["preview"], medians["bare"], "bare Qt")


def reload_to_paint(work, sizes, rounds, pin):
    if not shutil.which("Xvfb"):
        print("reload: no Xvfb here, not measured")
        return
    with own_display() as display, contextlib.ExitStack() as stack:
        for count in sizes:
            config, env, preview = preview_on(work, "reload%d" % count, count, display, pin)
            samples = against_floors()
            try:
                wait_for(preview, lambda line: line.startswith("bar: "))
                floors = stack.enter_context(floor_servers(pin, env))
                for i in range(rounds):
                    # Saved as most editors save, by a rename over the file: never read half written.
                    saved = config + ".new"
                    write(saved, count, False) if i % 2 else write_renamed(saved, count)
                    os.replace(saved, config)
                    line = wait_for(preview, lambda l: l.startswith("reload painted "))
                    # Older previews do not say the settle delay; it was 40 ms.
                    found = re.search(r"(\d+) ms after the change(?:, (\d+) ms of it)?", line)
                    # The module's build takes its turn between the reloads.
                    take_turn(samples, (int(found.group(1)) - int(found.group(2) or 40)) / 1e3, line, floors, preview)
            finally:
                preview.terminate()
                preview.wait()
                stack.close()
            report("reload to paint, %d entries, less settle" % count, samples)


def preview_on(work, name, count, display, pin, *options):
    """A file of count entries in a folder of its own, the module's own build of the same in the
    bare program's tree, and the preview on the file on display: the file, the environment and
    the preview."""
    folder = os.path.join(work, name)
    os.makedirs(os.path.join(folder, "model"))
    config = os.path.join(folder, "model", "ButtonGroupWidget.json")
    write(config, count, False)
    same_tree(work, folder, config)
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", XDG_DATA_HOME=os.path.join(work, "xdg"))
    preview = subprocess.Popen(pin + [PREVIEW, "--config", config, *options], env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, text=True)
    return config, env, preview


def same_tree(work, folder, config):
    """The preview's folder and the bare program's tree, each with the file and the images it names."""
    images = os.path.join(work, "back_pixmap")
    shutil.copytree(images, os.path.join(folder, "back_pixmap"))
    floor_images = os.path.join(BENCH_ROOT, "data", "back_pixmap")
    shutil.rmtree(floor_images, ignore_errors=True)
    shutil.copytree(images, floor_images)
    shutil.copyfile(config, os.path.join(BENCH_ROOT, "data", "model", "ButtonGroupWidget.json"))


def design_change(work, count, rounds, pin):
    """One field change in Design (a letter typed in the caption) to the new bar painted."""
    xdotool = shutil.which("xdotool")
    if not shutil.which("Xvfb") or not xdotool:
        print("design: no Xvfb or xdotool here, not measured")
        return
    with own_display() as display, contextlib.ExitStack() as stack:
        _, env, preview = preview_on(work, "design%d" % count, count, display, pin, "--announce")

        def places():
            found = {}
            while True:
                line = wait_for(preview, lambda l: l.startswith("at ") or l.startswith("announced"))
                where = re.match(r'at "([^"]*)" (-?\d+),(-?\d+)', line)
                if not where:
                    return found
                found[where.group(1)] = where.group(2, 3)

        def click(place):
            subprocess.run([xdotool, "mousemove", *place, "click", "1"], env=env, check=True)

        samples = against_floors()
        try:
            floors = stack.enter_context(floor_servers(pin, env))
            click(places()["design"])
            shown = places()
            # The first entry selected, the caption field in focus.
            click(shown["1"])
            # A selection makes no new bar: nothing to wait on but the form taking it.
            time.sleep(1)
            click(shown["caption"])
            for _ in range(rounds):
                subprocess.run([xdotool, "key", "End", "type", "x"], env=env, check=True)
                line = wait_for(preview, lambda l: l.startswith("design painted "))
                take_turn(samples, int(re.search(r"(\d+) ms", line).group(1)) / 1e3, line, floors, preview)
        finally:
            preview.terminate()
            preview.wait()
            stack.close()
        report("design, one field change, %d entries" % count, samples)


def make_sites(root, sites, count):
    """sites trees as the README lays them out, each of count entries with its own images."""
    for site in range(sites):
        data = os.path.join(root, "site%04d" % site, "data")
        os.makedirs(os.path.join(data, "model"))
        shutil.copytree(os.path.join(os.path.dirname(root), "back_pixmap"), os.path.join(data, "back_pixmap"))
        write(os.path.join(data, "model", "ButtonGroupWidget.json"), count, False)


def check_sites(work, rounds, smoke):
    """check of many site trees at once against the shell loop CI ran before it: jq empty on each
    file, one process each (the loop's cost is the start of each). The loop runs on the cores
    check is given; check's own figures on 1, 2 and 15 (or as many as there are)."""
    root = os.path.join(work, "sites")
    sites = 20 if smoke else 1000
    make_sites(root, sites, 30)
    cores = sorted(os.sched_getaffinity(0))
    files = " ".join("site%04d/data/model/ButtonGroupWidget.json" % site for site in range(sites))
    loop = 'for file in %s; do jq empty "$file" || exit 1; done' % files
    counts = sorted({min(n, len(cores)) for n in (1, 2, 15)})
    kinds = {}
    for n in counts:
        pin = ["taskset", "-c", ",".join(str(core) for core in cores[:n])] if shutil.which("taskset") else []

        def ours(pin=pin):
            start = time.perf_counter()
            # Exit status 1: the sample's notes and warnings are findings, not a failure.
            code = subprocess.run(pin + [PREVIEW, "check", "."], cwd=root, **QUIET).returncode
            if code not in (0, 1):
                raise RuntimeError("check of the sites exited %d" % code)
            return time.perf_counter() - start

        def peer(pin=pin):
            start = time.perf_counter()
            subprocess.run(pin + ["sh", "-c", loop], cwd=root, check=True, **QUIET)
            return time.perf_counter() - start

        kinds["check %d" % n] = ours
        kinds["jq loop %d" % n] = peer
    medians = interleaved(kinds, rounds)
    for n in counts:
        row("check %d sites of 30 entries, %d core%s" % (sites, n, "" if n == 1 else "s"), medians["check %d" % n],
            medians["jq loop %d" % n], "jq loop")
    if 2 in counts:
        print("sites on 2 cores: check takes %.2fx the jq loop's time (goal: at most 0.50x)"
              % (medians["check 2"] / medians["jq loop 2"]))


def write_renamed(path, count):
    document = {"separator": "separator.png", **entries(count)}
    document["1"]["name"] = "Renamed"
    with open(path, "w", encoding="utf-8") as file:
        file.write("{\n" + ",\n".join("    %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in document.items()) + "\n}\n")


def wait_for(process, found, seconds=120):
    deadline = time.time() + seconds
    while time.time() < deadline:
        line = process.stdout.readline()
        if not line:
            raise RuntimeError("the preview ended")
        if found(line.rstrip("\n")):
            return line
    raise RuntimeError("the preview said nothing in time")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--smoke", action="store_true", help="the smallest size, once: that it runs")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=max(os.sched_getaffinity(0)),
                        help="the core both sides of each comparison run on (taskset)")
    parser.add_argument("--only", choices=["tools", "sites", "cold", "reload", "design"], help="one part of the run")
    parser.add_argument("--entries", help="the sizes check and edit are timed at, e.g. 100000,1000000")
    options = parser.parse_args()
    pin = ["taskset", "-c", str(options.cpu)] if shutil.which("taskset") else []
    sizes = [1000] if options.smoke else [1000, 10000, 100000, 1000000]
    if options.entries:
        sizes = [int(size) for size in options.entries.split(",")]
    rounds = 1 if options.smoke else options.rounds
    os.makedirs(os.path.join(BENCH_ROOT, "data", "model"), exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(SAMPLE_IMAGES, os.path.join(work, "back_pixmap"))
        for n in range(4):
            shutil.copyfile(os.path.join(SAMPLE_IMAGES, "trends.png"), os.path.join(work, "back_pixmap", "icon%d.png" % n))
        print("medians of %d interleaved rounds" % rounds)
        if options.only in (None, "tools"):
            tools(work, sizes, rounds, pin)
        if options.only in (None, "sites"):
            check_sites(work, rounds, options.smoke)
        if options.only in (None, "cold"):
            cold_start(work, max(rounds, 3) * 3)
        if options.only in (None, "reload"):
            reload_to_paint(work, [12, 100] if options.smoke else [100, 1000, 10000], max(rounds, 3) * 2, pin)
        if options.only in (None, "design"):
            design_change(work, 100 if options.smoke else 1000, max(rounds, 3) * 2, pin)


if __name__ == "__main__":
    main()
