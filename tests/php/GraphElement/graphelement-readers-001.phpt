--TEST--
Graph elements: edges, vertices and paths read from results; the type test is exact; a property's parent is its element, and dropped elements are collected
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

$edge = '{"id":{"rel":1},"label":"knows","type":"edge","inVLabel":"person","outVLabel":"person",'
    . '"inV":2,"outV":1,"properties":{"weight":0.5}}';
$vertex = '{"properties":{"name":[{"id":5,"value":"marko"}],"age":[{"id":6,"value":29}]},'
    . '"id":1,"label":"person","type":"vertex"}';
$path = '{"labels":[["a"],[],["b","c"]],"objects":[1,"two",{"x":3}]}';
$rows = [$edge, $vertex, $path];
// Near misses of the type test, and shapes with a member of the wrong kind.
foreach (['edg', 'edges', '', 'EDGE'] as $type) $rows[] = str_replace('"type":"edge"', "\"type\":\"$type\"", $edge);
foreach (['verte', 'vertexx'] as $type) $rows[] = str_replace('"type":"vertex"', "\"type\":\"$type\"", $vertex);
$rows[] = str_replace('"label":"knows"', '"label":7', $edge);
$rows[] = str_replace('"properties":{"weight":0.5}', '"properties":3', $edge);
$rows[] = '{"labels":[["a"],"b"],"objects":[1,2]}';
$rows[] = '{"labels":[["a",1]],"objects":[1]}';
$rows[] = '{"labels":[["a"]],"objects":7}';
$rows[] = '{"objects":[]}';
qor_sim_control('DELETE', '/rules');
qor_graph_rows('g.shapes()', array_map(fn($row) => "{\"result\":$row}", $rows));
$session = qor_sim_cluster()->build()->connect();
$set = $session->executeGraph('g.shapes()');

$e = $set[0]->asEdge();
var_dump($e instanceof Qor\Graph\Edge, $e instanceof Qor\Graph\Element, get_class($e));
var_dump($e->label(), $e->inVLabel(), $e->outVLabel(), $e->inV()->value(), $e->outV()->value(),
    $e->id()['rel']->value(), $e->id() === $e->id());
$weight = $e->property('weight');
var_dump(get_class($weight), $weight->name(), $weight->value()->isNumber(), $weight->value()->value(),
    $weight->parent() === $e, $e->property('since'), array_keys($e->properties()));
echo qor_try(fn() => $set[0]->asVertex()), "\n";
echo qor_try(fn() => $set[0]->asPath()), "\n";

$v = $set[1]->asVertex();
var_dump($v instanceof Qor\Graph\Vertex, $v->label(), $v->id()->value(), array_keys($v->properties()));
$name = $v->property('name');
var_dump(get_class($name), $name instanceof Qor\Graph\VertexProperty, $name->name(),
    $name->value()[0]['value']->value(), $name->parent() === $v, $name->label(), $name->id()->value(),
    array_keys($name->properties()));
echo qor_try(fn() => $set[1]->asEdge()), "\n";

$p = $set[2]->asPath();
var_dump($p instanceof Qor\Graph\Path, $p->labels(), $p->hasLabel('c'), $p->hasLabel('z'),
    $p->object('c')['x']->value(), $p->object('a')->value(), $p->object('z'), count($p->objects()));

for ($i = 3; $i < count($rows); $i++) {
    echo $i, ' ', qor_try(fn() => $set[$i]->asEdge()), ' / ', qor_try(fn() => $set[$i]->asVertex()), ' / ',
        qor_try(fn() => $set[$i]->asPath()), "\n";
}

foreach (['DefaultEdge', 'DefaultVertex', 'DefaultPath', 'DefaultProperty', 'DefaultVertexProperty', 'DefaultElement'] as $class) {
    echo qor_try(fn() => new ("Qor\\Graph\\$class")()), "\n";
}
echo qor_try(fn() => clone $e), "\n";
$again = $set[0]->asEdge();
var_dump($e == $again, $e == $v);
unset($again);
var_dump($e);

// An element and its properties refer to each other: the collector frees them once dropped.
$weak = WeakReference::create($v);
$weakProperty = WeakReference::create($name);
unset($v, $name);
gc_collect_cycles();
var_dump($weak->get(), $weakProperty->get());
$weakEdge = WeakReference::create($e);
unset($e, $weight);
gc_collect_cycles();
var_dump($weakEdge->get());
$session->close();
?>
--EXPECTF--
bool(true)
bool(true)
string(21) "Qor\Graph\DefaultEdge"
string(5) "knows"
string(6) "person"
string(6) "person"
int(2)
int(1)
int(1)
bool(true)
string(25) "Qor\Graph\DefaultProperty"
string(6) "weight"
bool(true)
float(0.5)
bool(true)
bool(false)
array(1) {
  [0]=>
  string(6) "weight"
}
Qor\Exception\DomainException: Graph result isn't a vertex
Qor\Exception\DomainException: Graph result isn't a path
bool(true)
string(6) "person"
int(1)
array(2) {
  [0]=>
  string(4) "name"
  [1]=>
  string(3) "age"
}
string(31) "Qor\Graph\DefaultVertexProperty"
bool(true)
string(4) "name"
string(5) "marko"
bool(true)
string(6) "person"
int(1)
array(2) {
  [0]=>
  string(4) "name"
  [1]=>
  string(3) "age"
}
Qor\Exception\DomainException: Graph result isn't an edge
bool(true)
array(3) {
  [0]=>
  array(1) {
    [0]=>
    string(1) "a"
  }
  [1]=>
  array(0) {
  }
  [2]=>
  array(2) {
    [0]=>
    string(1) "b"
    [1]=>
    string(1) "c"
  }
}
bool(true)
bool(false)
int(3)
int(1)
bool(false)
int(3)
3 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
4 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
5 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
6 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
7 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
8 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
9 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
10 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
11 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
12 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
13 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
14 Qor\Exception\DomainException: Graph result isn't an edge / Qor\Exception\DomainException: Graph result isn't a vertex / Qor\Exception\DomainException: Graph result isn't a path
Error: Call to private Qor\Graph\DefaultEdge::__construct() from global scope
Error: Call to private Qor\Graph\DefaultVertex::__construct() from global scope
Error: Call to private Qor\Graph\DefaultPath::__construct() from global scope
Error: Call to private Qor\Graph\DefaultProperty::__construct() from global scope
Error: Call to private Qor\Graph\DefaultVertexProperty::__construct() from global scope
Error: Call to private Qor\Graph\DefaultElement::__construct() from global scope
Error: Trying to clone an uncloneable object of class Qor\Graph\DefaultEdge
bool(true)
bool(false)
object(Qor\Graph\DefaultEdge)#%d (7) {
  ["id"]=>
  object(Qor\Graph\Result)#%d (2) {
    ["type"]=>
    string(6) "object"
    ["value"]=>
    array(1) {
      ["rel"]=>
      object(Qor\Graph\Result)#%d (2) {
        ["type"]=>
        string(6) "number"
        ["value"]=>
        int(1)
      }
    }
  }
  ["label"]=>
  string(5) "knows"
  ["properties"]=>
  array(1) {
    ["weight"]=>
    object(Qor\Graph\DefaultProperty)#%d (2) {
      ["name"]=>
      string(6) "weight"
      ["value"]=>
      object(Qor\Graph\Result)#%d (2) {
        ["type"]=>
        string(6) "number"
        ["value"]=>
        float(0.5)
      }
    }
  }
  ["inV"]=>
  object(Qor\Graph\Result)#%d (2) {
    ["type"]=>
    string(6) "number"
    ["value"]=>
    int(2)
  }
  ["inVLabel"]=>
  string(6) "person"
  ["outV"]=>
  object(Qor\Graph\Result)#%d (2) {
    ["type"]=>
    string(6) "number"
    ["value"]=>
    int(1)
  }
  ["outVLabel"]=>
  string(6) "person"
}
NULL
NULL
NULL
