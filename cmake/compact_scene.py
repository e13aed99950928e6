#!/usr/bin/env python3
"""Writes a scene file without its comments ("//" keys) and the spaces between its tokens, for the
browser build: the same scene to the loader (key order, texts and numbers kept: each number is
written as the shortest text that reads back to the same double), a third smaller to download.

    compact_scene.py INPUT OUTPUT
"""
import json
import sys


def refusing_duplicates(pairs):
    keys = [key for key, _ in pairs]
    duplicated = sorted({key for key in keys if keys.count(key) > 1})
    if duplicated:
        sys.exit(f"compact_scene.py: keys written twice: {', '.join(duplicated)}")
    return dict(pairs)


def without_comments(value):
    if isinstance(value, dict):
        return {key: without_comments(v) for key, v in value.items() if not key.startswith("//")}
    if isinstance(value, list):
        return [without_comments(v) for v in value]
    return value


def main(source, target):
    with open(source, encoding="utf-8") as file:
        scene = json.load(file, object_pairs_hook=refusing_duplicates)
    with open(target, "w", encoding="utf-8") as file:
        json.dump(without_comments(scene), file, ensure_ascii=False, separators=(",", ":"), allow_nan=False)


if __name__ == "__main__":
    main(*sys.argv[1:])
