"""The docs' worked study runs, and every example of the module's help does."""

import doctest
import inspect
import pathlib
import re

import pytest

import tarvolen
from conftest import SOURCE


def test_the_worked_study_of_docs_python_md_runs(tmp_path, monkeypatch):
    text = (SOURCE / "docs" / "python.md").read_text()
    blocks = re.findall(r"```python\n(.*?)```", text, flags=re.S)
    assert blocks, "docs/python.md has no python block"
    monkeypatch.chdir(tmp_path)
    namespace = {}
    exec(compile(blocks[0], "docs/python.md", "exec"), namespace)
    # The study saves its plot as the text says.
    saved = re.findall(r"savefig\(\"([^\"]+)\"", blocks[0])
    assert saved and all((tmp_path / name).stat().st_size > 0 for name in saved)


def documented_objects():
    yield "tarvolen", tarvolen
    for name in tarvolen.__all__:
        item = getattr(tarvolen, name)
        yield name, item
        if inspect.isclass(item):
            for member, value in vars(item).items():
                shown = not member.startswith("_") or member.startswith("_repr_")  # a notebook's too
                if shown and getattr(value, "__doc__", None):
                    yield f"{name}.{member}", value


EXAMPLED = [pytest.param(item, id=name) for name, item in documented_objects()
            if "Examples\n" in (item.__doc__ or "") or name == "tarvolen" or "." not in name]


@pytest.mark.parametrize("item", EXAMPLED)
def test_every_example_in_the_help_runs_as_written(item, tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    docstring = inspect.getdoc(item) or ""
    assert "Examples\n--------" in docstring, "no Examples section"
    test = doctest.DocTestParser().get_doctest(docstring, {}, getattr(item, "__name__", "item"), None, 0)
    assert test.examples
    runner = doctest.DocTestRunner(optionflags=doctest.NORMALIZE_WHITESPACE)
    runner.run(test)
    assert runner.failures == 0, f"{runner.failures} examples failed (see the output above)"


def test_the_help_tells_every_function_and_class():
    import pydoc

    text = pydoc.render_doc(tarvolen, renderer=pydoc.plaintext)
    for name in tarvolen.__all__:
        assert re.search(rf"\b{name}\b", text), name
