--TEST--
Module: persistent cluster and session entries, counted on the info page and freed by the engine
--FILE--
<?php
function counts(): string
{
    ob_start();
    (new ReflectionExtension('qor'))->info();
    // No regular expression here: the PCRE JIT reads the output buffer's unused tail, which
    // valgrind reports as a use of uninitialised memory.
    $rows = array_filter(explode("\n", ob_get_clean()), fn($l) => str_starts_with($l, 'Persistent '));
    return implode(', ', str_replace(' => ', ' ', $rows));
}

echo counts(), "\n";
Qor\Testing\addPersistentEntry('cluster', 'cluster:a');
Qor\Testing\addPersistentEntry('cluster', 'cluster:b');
Qor\Testing\addPersistentEntry('session', 'session:a');
echo counts(), "\n";
// A replaced entry is destroyed: its cluster and its session box are freed, its count dropped.
Qor\Testing\addPersistentEntry('cluster', 'cluster:a');
Qor\Testing\addPersistentEntry('session', 'session:a');
echo counts(), "\n";

try {
    Qor\Testing\addPersistentEntry('statement', 'x');
} catch (Qor\Exception\InvalidArgumentException $e) {
    echo $e->getMessage(), "\n";
}
// The entries left at exit are freed when the engine destroys its persistent list (the leak
// checks of the ASan and valgrind runs see any that are not).
?>
--EXPECT--
Persistent Clusters 0, Persistent Sessions 0
Persistent Clusters 2, Persistent Sessions 1
Persistent Clusters 2, Persistent Sessions 1
kind must be "cluster" or "session", 'statement' given
