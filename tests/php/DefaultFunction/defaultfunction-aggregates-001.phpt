--TEST--
DefaultFunction and DefaultAggregate: lookups by argument types, arguments, state and final functions and initial conditions, from 2.2 and 3.11
--SKIPIF--
<?php require __DIR__ . '/../common.inc'; if (qor_sims() === null) die('skip no simulated cluster'); ?>
--INI--
qor.log=
qor.log_level=CRITICAL
--FILE--
<?php
require __DIR__ . '/../common.inc';

function show(mixed $value): string
{
    if ($value instanceof Qor\Function || $value instanceof Qor\Aggregate) {
        return get_class($value) . ' ' . $value->signature();
    }
    return is_object($value) ? get_class($value) . ' ' . $value : var_export($value, true);
}

foreach (['main' => '3.11', 'legacy22' => '2.2'] as $sim => $release) {
    echo "== $release\n";
    // Made before the session connects, so that its first full schema read finds them (2.2 nodes
    // announce function changes in a form that the driver does not refresh from).
    qor_sim_control('POST', '/query', "CREATE KEYSPACE kfunc WITH replication = {'class': 'SimpleStrategy', 'replication_factor': 1}", $sim);
    $functions = [
        ['name' => 'plus', 'argument_names' => ['a', 'b'], 'argument_types' => ['int', 'text'],
         'return_type' => 'int', 'body' => 'return a;', 'called_on_null_input' => true],
        ['name' => 'noargs', 'argument_names' => [], 'argument_types' => [], 'return_type' => 'text',
         'language' => 'javascript', 'body' => "'x'"],
        ['name' => 'state', 'argument_names' => ['s', 'v'], 'argument_types' => ['int', 'int']],
        ['name' => 'final', 'argument_names' => ['s'], 'argument_types' => ['int'], 'return_type' => 'bigint'],
    ];
    foreach ($functions as $f) {
        qor_sim_control('POST', '/functions', json_encode(['keyspace' => 'kfunc'] + $f), $sim);
    }
    $initcond = $release === '2.2' ? ['initcond_hex' => '0000002a'] : ['initcond' => '42'];
    qor_sim_control('POST', '/aggregates', json_encode(['keyspace' => 'kfunc', 'name' => 'total',
        'argument_types' => ['int'], 'state_func' => 'state', 'state_type' => 'int',
        'final_func' => 'final', 'return_type' => 'bigint'] + $initcond), $sim);
    qor_sim_control('POST', '/aggregates', json_encode(['keyspace' => 'kfunc', 'name' => 'plain',
        'argument_types' => ['int'], 'state_func' => 'state', 'state_type' => 'int']), $sim);
    $session = qor_sim_cluster($sim)->build()->connect();
    $schema = qor_schema_wait($session, fn($s) => ($k = $s->keyspace('kfunc')) && count($k->functions()) === 4
        && count($k->aggregates()) === 2);
    $keyspace = $schema->keyspace('kfunc');
    // 2.2 rows name argument types by their server class names, and signatures keep them.
    [$int, $text] = $release === '2.2'
        ? ['org.apache.cassandra.db.marshal.Int32Type', 'org.apache.cassandra.db.marshal.UTF8Type'] : ['int', 'text'];

    echo 'functions: ', implode(' ', array_keys($keyspace->functions())), "\n";
    echo 'aggregates: ', implode(' ', array_keys($keyspace->aggregates())), "\n";
    $plus = $keyspace->function('plus', $int, $text);
    echo get_class($plus), ' name=', $plus->name(), ' signature=', $plus->signature(), ' simpleName=', $plus->simpleName(), "\n";
    echo '  arguments: ', implode(', ', array_map(fn($n, $t) => "$n " . show($t), array_keys($plus->arguments()), $plus->arguments())), "\n";
    echo '  returns ', show($plus->returnType()), ', ', $plus->language(), ', body ', $plus->body(),
        ', called on null input ', show($plus->isCalledOnNullInput()), "\n";
    $noargs = $keyspace->function('noargs');
    echo 'noargs: ', $noargs->signature(), ' ', show($noargs->arguments()), ' ', $noargs->language(), ' ',
        show($noargs->isCalledOnNullInput()), "\n";
    // Argument types as strings (blanks are dropped) or as Types, in any mix.
    foreach ([[" $int ", $text], [Qor\Type::int(), Qor\Type::text()], [$int, Qor\Type::varchar()], [$int], []] as $types) {
        echo 'plus(', implode(',', array_map('strval', $types)), '): ', show($keyspace->function('plus', ...$types)), "\n";
    }
    try {
        $keyspace->function('plus', $int, 7);
    } catch (Qor\Exception\InvalidArgumentException $e) {
        echo get_class($e), ' ', $e->getCode(), ' ', $e->getMessage(), "\n";
    }
    var_dump($keyspace->function('nope'), $keyspace->aggregate('total'), $keyspace->function('plus', $int, $text) == $plus);

    $total = $keyspace->aggregate('total', $int);
    echo get_class($total), ' name=', $total->name(), ' signature=', $total->signature(), ' simpleName=', $total->simpleName(), "\n";
    echo '  argumentTypes: ', json_encode(array_keys($total->argumentTypes())), ' ', implode(', ', array_map('strval', $total->argumentTypes())), "\n";
    echo '  stateType ', show($total->stateType()), ', returnType ', show($total->returnType()),
        ', initialCondition ', show($total->initialCondition()), "\n";
    // 2.2 keys its functions by class names, as it names the state type: both are found.
    $state = $total->stateFunction();
    echo '  stateFunction ', show($state), ', finalFunction ', show($total->finalFunction()), "\n";
    if ($state !== null) {
        var_dump($total->stateFunction() === $state, $keyspace->aggregate('total', $int)->stateFunction() === $state,
            $keyspace->aggregate('total', $int)->stateFunction() == $state);
    }
    $plain = $keyspace->aggregate('plain', $int);
    var_dump($plain->finalFunction(), $plain->initialCondition(), show($plain->returnType()));
    qor_cql($session, 'DROP KEYSPACE kfunc');
    $session->close();
}
?>
--EXPECT--
== 3.11
functions: final(int) noargs() plus(int,text) state(int,int)
aggregates: plain(int) total(int)
Qor\DefaultFunction name=plus(int,text) signature=plus(int,text) simpleName=plus
  arguments: a Qor\Type\Scalar int, b Qor\Type\Scalar text
  returns Qor\Type\Scalar int, java, body return a;, called on null input true
noargs: noargs() array (
) javascript false
plus( int ,text): Qor\DefaultFunction plus(int,text)
plus(int,text): Qor\DefaultFunction plus(int,text)
plus(int,varchar): false
plus(int): false
plus(): false
Qor\Exception\InvalidArgumentException 0 Argument types must be either a string or an instance of Qor\Type
bool(false)
bool(false)
bool(true)
Qor\DefaultAggregate name=total(int) signature=total(int) simpleName=total
  argumentTypes: [0] int
  stateType Qor\Type\Scalar int, returnType Qor\Type\Scalar bigint, initialCondition '42'
  stateFunction Qor\DefaultFunction state(int,int), finalFunction Qor\DefaultFunction final(int)
bool(true)
bool(false)
bool(true)
NULL
NULL
string(19) "Qor\Type\Scalar int"
== 2.2
functions: final(org.apache.cassandra.db.marshal.Int32Type) noargs() plus(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.UTF8Type) state(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.Int32Type)
aggregates: plain(org.apache.cassandra.db.marshal.Int32Type) total(org.apache.cassandra.db.marshal.Int32Type)
Qor\DefaultFunction name=plus(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.UTF8Type) signature=plus(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.UTF8Type) simpleName=plus
  arguments: a Qor\Type\Scalar int, b Qor\Type\Scalar text
  returns Qor\Type\Scalar int, java, body return a;, called on null input true
noargs: noargs() array (
) javascript false
plus( org.apache.cassandra.db.marshal.Int32Type ,org.apache.cassandra.db.marshal.UTF8Type): Qor\DefaultFunction plus(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.UTF8Type)
plus(int,text): false
plus(org.apache.cassandra.db.marshal.Int32Type,varchar): false
plus(org.apache.cassandra.db.marshal.Int32Type): false
plus(): false
Qor\Exception\InvalidArgumentException 0 Argument types must be either a string or an instance of Qor\Type
bool(false)
bool(false)
bool(true)
Qor\DefaultAggregate name=total(org.apache.cassandra.db.marshal.Int32Type) signature=total(org.apache.cassandra.db.marshal.Int32Type) simpleName=total
  argumentTypes: [0] int
  stateType Qor\Type\Scalar int, returnType Qor\Type\Scalar bigint, initialCondition 42
  stateFunction Qor\DefaultFunction state(org.apache.cassandra.db.marshal.Int32Type,org.apache.cassandra.db.marshal.Int32Type), finalFunction Qor\DefaultFunction final(org.apache.cassandra.db.marshal.Int32Type)
bool(true)
bool(false)
bool(true)
NULL
NULL
string(19) "Qor\Type\Scalar int"
