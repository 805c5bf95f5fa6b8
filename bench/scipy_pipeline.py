#!/usr/bin/python3
"""The reference pipeline the headless command is measured against: read a
node file with numpy, find every pair closer than the range with a k-d tree,
build each node's neighbour list and the average degree."""
import json
import sys

import numpy as np
from scipy.spatial import cKDTree


def main(path, comm_range=18.0):
    with open(path, "rb") as f:
        numbers = np.array(f.read().split(), dtype=np.int64)
    count = int(numbers[0])
    points = numbers[1:1 + 2 * count].reshape(count, 2)
    # Integer coordinates: a squared distance below range^2 is at most range^2 - 1.
    radius = np.sqrt(np.ceil(comm_range * comm_range) - 0.5)
    pairs = cKDTree(points).query_pairs(radius, output_type="ndarray")
    heads = np.concatenate([pairs[:, 0], pairs[:, 1]])
    tails = np.concatenate([pairs[:, 1], pairs[:, 0]])
    order = np.lexsort((tails, heads))
    degrees = np.bincount(heads, minlength=count)
    lists = np.split(tails[order], np.cumsum(degrees)[:-1])
    print(json.dumps({"file": path, "nodes": count, "links": int(len(heads)),
                      "average_degree": float(degrees.sum()) / count, "lists": len(lists)}))


if __name__ == "__main__":
    main(sys.argv[1])
