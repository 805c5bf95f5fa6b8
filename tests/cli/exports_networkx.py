#!/usr/bin/python3
"""The exports as other tools read them: NetworkX reads the GraphML with typed
attributes; its edges equal a brute-force unit-disk graph (strictly closer
than the range) computed here; its attributes, the node CSV and the edge CSV
agree with the JSON report.  Usage: exports_networkx.py TARVOLEN_CLI"""
import csv
import io
import json
import pathlib
import subprocess
import sys
import tempfile

import networkx

CLI = sys.argv[1]
RANGE = 18.0
failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def run(*arguments):
    return subprocess.run([CLI, *arguments], check=True, capture_output=True, text=True).stdout


def positions(path):
    numbers = path.read_text().split()
    count = int(numbers[0])
    return [(int(numbers[1 + 2 * k]), int(numbers[2 + 2 * k])) for k in range(count)]


def brute_force_edges(nodes):
    edges = set()
    for i, (xi, yi) in enumerate(nodes):
        for j in range(i + 1, len(nodes)):
            xj, yj = nodes[j]
            if (xi - xj) ** 2 + (yi - yj) ** 2 < RANGE * RANGE:
                edges.add((i, j))
    return edges


def check_graph(graph, nodes, report, scored):
    check(not graph.is_directed(), "the graph is undirected")
    check(set(graph.nodes) == {str(i) for i in range(len(nodes))}, "node ids 0 .. n-1")
    edges = {tuple(sorted((int(a), int(b)))) for a, b in graph.edges}
    check(edges == brute_force_edges(nodes), f"edges: {len(edges)} against {len(brute_force_edges(nodes))} by brute force")
    check(graph.graph["range"] == report["range"], "graph range")
    check(graph.graph["average_degree"] == report["average_degree"], "graph average degree, exactly")
    check(graph.graph["file"] == report["file"], "graph file")
    check(graph.graph["version"] == run("--version").split()[-1], "graph version")
    details = {d["id"]: d for d in report["details"]}
    boundary = set(report["boundary"])
    for i, (x, y) in enumerate(nodes):
        a = graph.nodes[str(i)]
        check(type(a["x"]) is int and a["x"] == x and a["y"] == y, f"node {i} position, typed int")
        check(a["degree"] == graph.degree(str(i)), f"node {i} degree equals its edges")
        check(type(a["judged"]) is bool and a["judged"] == (i in details), f"node {i} judged, typed bool")
        check(a["boundary"] == (i in boundary), f"node {i} boundary")
        if i in details:
            check(a["reason"] == details[i]["reason"], f"node {i} reason")
            check(a["degree"] == details[i]["degree"], f"node {i} degree as the report gives it")
        else:
            check(a.get("reason", "") == "", f"node {i} not judged has no reason")
        if scored:
            outcomes = report["score"]["outcomes"]
            if a["alpha_boundary"] and i in details:
                check(i in outcomes["found"] or i in outcomes["missed"], f"node {i}: alpha-boundary, found or missed")
            if i in outcomes["found"] or i in outcomes["missed"]:
                check(a["alpha_boundary"], f"node {i}: found or missed, so alpha-boundary")
            if i in outcomes["false_alarm"]:
                check(not a["alpha_boundary"] and not a["band"], f"node {i}: a false alarm is in neither set")


def check_node_csv(text, graph, scored):
    rows = list(csv.DictReader(io.StringIO(text)))
    header = text.splitlines()[0].split(",")
    expected = ["id", "x", "y", "degree", "judged", "boundary", "reason"] + (["alpha_boundary", "band"] if scored else [])
    check(header == expected, f"CSV header {header}")
    check(len(rows) == graph.number_of_nodes(), "one CSV row per node")
    for row in rows:
        a = graph.nodes[row["id"]]
        for key in ("x", "y", "degree"):
            check(int(row[key]) == a[key], f"CSV {key} of node {row['id']}")
        for key in ("judged", "boundary") + (("alpha_boundary", "band") if scored else ()):
            check(row[key] == ("true" if a[key] else "false"), f"CSV {key} of node {row['id']}")
        check(row["reason"] == a.get("reason", ""), f"CSV reason of node {row['id']}")


def main():
    with tempfile.TemporaryDirectory() as folder:
        folder = pathlib.Path(folder)
        net = folder / "net.txt"
        truth = folder / "truth.json"
        run("generate", "--nodes", "260", "--width", "130", "--height", "120", "--holes", "1", "--seed", "3",
            "-o", str(net), "--truth", str(truth))
        # Two nodes on one pixel are neighbours: their distance, 0, is below
        # the range. A node exactly the range from another is not.
        nodes = positions(net)
        nodes += [nodes[0], (nodes[1][0] + 18, nodes[1][1])]
        net.write_text(f"{len(nodes)}\n" + "".join(f"{x} {y}\n" for x, y in nodes))
        # The field is still the truth file's, but the network is no longer the
        # one it records: keep the field alone, which detect takes with a warning.
        field = json.loads(truth.read_text())
        del field["nodes"], field["positions_xxh3_64"]
        truth.write_text(json.dumps(field))

        for scored, extra in ((False, []), (True, ["--score", "--truth", str(truth)])):
            graphml, nodes_csv, edges_csv = folder / "g.graphml", folder / "n.csv", folder / "e.csv"
            report = json.loads(run("detect", str(net), "--json", "--explain", "--centres", "150", *extra))
            run("detect", str(net), "--centres", "150", *extra, "--graphml", str(graphml), "--csv", str(nodes_csv),
                "--edges-csv", str(edges_csv))
            graph = networkx.read_graphml(graphml)
            check_graph(graph, nodes, report, scored)
            check_node_csv(nodes_csv.read_text(), graph, scored)
            edge_rows = list(csv.reader(io.StringIO(edges_csv.read_text())))
            check(edge_rows[0] == ["source", "target"], "edge CSV header")
            check({(int(a), int(b)) for a, b in edge_rows[1:]} == brute_force_edges(nodes), "edge CSV equals brute force")
            check(len(edge_rows) - 1 == len(brute_force_edges(nodes)), "each edge once")
            # Standard output carries the GraphML alone, and a pipe reads it.
            piped = run("detect", str(net), "--centres", "150", *extra, "--graphml", "-")
            check(piped == graphml.read_text(), "--graphml - writes the same file to standard output, and nothing else")

    if failures:
        print("\n".join(failures[:30]))
        print(f"{len(failures)} checks failed")
        sys.exit(1)
    print("GraphML read by NetworkX, CSV and edges agree with the JSON report and with brute force")


if __name__ == "__main__":
    main()
