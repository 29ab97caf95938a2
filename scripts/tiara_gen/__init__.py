"""Shared pieces of the content generators in scripts/: where content lives and how files are
written (files), PNG encoding (png) and drawing (canvas; figure draws in a model's own units),
colours made from keys (colours), sprite atlases (atlas), objects, templates, materials and
meshes (templates), canvas-interface components (ui) and scene files (scenes). A generator imports what it needs:

    from tiara_gen import files, png, templates

Every writer takes resource paths below the content folder (without the kind's suffix where
the kind is implied) and writes byte-stable output, so a regenerated tree diffs clean."""
