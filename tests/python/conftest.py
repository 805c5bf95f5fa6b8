"""What the module's tests share: the command built beside the module, run
on the same networks, and a few small networks written as node files."""

import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

SOURCE = pathlib.Path(os.environ.get("TARVOLEN_SOURCE", pathlib.Path(__file__).resolve().parents[2]))
SAMPLES = SOURCE / "samples"


@pytest.fixture(scope="session")
def cli():
    """Runs the built tarvolen-cli and returns its completed process; fails on a non-zero exit unless told."""
    program = os.environ.get("TARVOLEN_CLI")
    if not program:
        pytest.fail("TARVOLEN_CLI must name the built tarvolen-cli (ctest sets it)")

    def run(*arguments, check=True):
        done = subprocess.run([program, *map(str, arguments)], capture_output=True, text=True)
        if check and done.returncode != 0:
            raise AssertionError(f"tarvolen-cli {' '.join(map(str, arguments))}: {done.stderr}")
        return done

    return run


@pytest.fixture(scope="session")
def cli_json(cli):
    def run(*arguments):
        return json.loads(cli(*arguments).stdout)

    return run


@pytest.fixture(scope="session")
def generated(cli, tmp_path_factory):
    """A network made by the command's generate, with its truth file: holes, borders, several hundred nodes."""
    folder = tmp_path_factory.mktemp("generated")
    nodes, truth = folder / "net.txt", folder / "net.truth"
    options = dict(nodes=700, width=260, height=240, holes=2, seed=11)
    cli("generate", *[f"--{k}={v}" for k, v in options.items()], "-o", nodes, "--truth", truth)
    return {"nodes": nodes, "truth": truth, "options": options}


def write_nodes(path, positions):
    positions = np.asarray(positions)
    lines = [str(len(positions))] + [f"{x} {y}" for x, y in positions]
    path.write_text("\n".join(lines) + "\n")
    return path
